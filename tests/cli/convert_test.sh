#!/usr/bin/env bash
# End-to-end checks of `quillon convert`: outputs, files written, exit codes.
# usage: convert_test.sh QUILLON FIXTURES [SANITIZED]
set -uo pipefail

quillon="$1"
fixtures="$2"
sanitized="${3:-0}"  # a sanitizer build cannot run under an address-space limit
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run NAME STATUS ARGS...: runs quillon; stdout and stderr land in $work/out, $work/err.
run() {
  local name="$1" expected="$2"
  shift 2
  "$quillon" "$@" >"$work/out" 2>"$work/err" </dev/null
  local status=$?
  [ "$status" -eq "$expected" ] || fail "$name: exit $status, expected $expected; stderr: $(cat "$work/err")"
}

contains() {  # contains NAME FILE TEXT
  grep -qF -- "$3" "$2" || fail "$1: $2 lacks '$3': $(head -c 400 "$2")"
}

# A directory: one unit per base name, each headed by its file name.
run "directory" 0 convert "$fixtures/pair"
contains "directory" "$work/out" "// calc.pas"
contains "directory" "$work/out" "// util.pas"
contains "directory" "$work/out" "unit calc;"
if grep -q "readme" "$work/out"; then fail "directory: the filter let readme.txt in"; fi

# Units written to a directory, then left alone when unchanged.
out="$work/units"
run "write" 0 convert "$fixtures/pair" -o "$out" --prefix u
[ -f "$out/ucalc.pas" ] && [ -f "$out/uutil.pas" ] || fail "write: units missing: $(ls "$out")"
[ "$(head -c 3 "$out/ucalc.pas" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] || fail "write: no BOM"
[ -s "$work/out" ] && fail "write: standard output not empty"
run "unchanged" 0 convert "$fixtures/pair" -o "$out" --prefix u -v
contains "unchanged" "$work/err" "unchanged $out/ucalc.pas"

# A changed unit with --backup keeps the old file beside the new one.
cat >"$work/rules3.txt" <<'RULES'
interface%%%%interface \/\/ changed
RULES
run "backup" 0 convert "$fixtures/pair" -o "$out" --prefix u --backup --rules3 "$work/rules3.txt"
ls "$out" | grep -qE '^ucalc\.[0-9]{14}\.orig$' || fail "backup: no .orig file: $(ls "$out")"
contains "backup" "$out/ucalc.pas" "interface // changed"

# Standard input: one nameless unit; --emit chooses the text.
printf 'unsigned int x;\n' | "$quillon" convert - --emit c >"$work/out" 2>"$work/err"
[ $? -eq 0 ] || fail "stdin: exit status"
[ "$(cat "$work/out")" = "$(printf 'UInt32 x;\r\n')" ] || fail "stdin: got '$(cat "$work/out")'"
printf 'int x;\n' | "$quillon" convert - >"$work/out" 2>"$work/err"
contains "stdin final" "$work/out" "unit tmp;"
run "json" 0 convert "$fixtures/pair" --emit json
contains "json" "$work/out" '"unitName": "calc"'
contains "json" "$work/out" '"noMicros": ['

# A rule line that does not compile is reported with its place and left out.
run "bad rule line" 0 convert "$fixtures/pair" --rules1 "$fixtures/rules_bad_line.txt" --emit c
contains "bad rule line" "$work/err" "rules_bad_line.txt:2: Error in regular expression"
contains "bad rule line" "$work/out" "Int32 plus(Int32 a"

# Settings file: filter and rules from the workbench's file.
printf '[open]\r\nmask=*.c\r\n[parser]\r\nmmMicro=util%%%%%%%%tool\\n\r\n' >"$work/settings.ini"
run "settings" 0 convert "$fixtures/pair" --settings "$work/settings.ini" --emit c
contains "settings" "$work/out" "static Int32 ____AND____end"
if grep -q "calc" "$work/out"; then fail "settings: the mask *.c let calc.h in"; fi

# Failures: a rule that raises stops the run and nothing is written.
printf '(a+)+;%%%%%%%%x\n' >"$work/slow.txt"
mkdir -p "$work/long"
printf 'int x;\n' >"$work/long/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab.c"
run "failing rule" 1 convert "$work/long" --rules3 "$work/slow.txt" -o "$work/none"
contains "failing rule" "$work/err" "regEx: (a+)+; , pass:x , failed! message:"
[ -e "$work/none" ] && fail "failing rule: output directory was made"

# Bad usage, unreadable input, unwritable output: status 2 and the path named.
run "missing path" 2 convert "$work/nothing-here"
contains "missing path" "$work/err" "$work/nothing-here"
run "bad emit" 2 convert "$fixtures/pair" --emit xml
run "missing rules" 2 convert "$fixtures/pair" --rules1 "$work/no-rules.txt"
contains "missing rules" "$work/err" "$work/no-rules.txt"
touch "$work/blocked"
run "blocked output" 2 convert "$fixtures/pair" -o "$work/blocked/sub"
contains "blocked output" "$work/err" "$work/blocked/sub"
run "empty filter match" 2 convert "$fixtures/pair" --filter '*.zzz'
run "stdin and paths" 2 convert - "$fixtures/pair"
run "version" 0 --version
contains "version" "$work/out" "quillon "

# Standard output that cannot be written is an error, never a silent cut.
"$quillon" convert "$fixtures/pair" >/dev/full 2>"$work/err"
status=$?
[ $status -eq 2 ] || fail "/dev/full: exit $status"
contains "/dev/full" "$work/err" "cannot write standard output: No space left on device"

# A unit that cannot be written leaves the old unit whole and no temporary
# file; the message names the unit. (stderr goes through a pipe: the size
# limit holds for every file the command writes.)
full="$work/full"
run "before full" 0 convert "$fixtures/pair" -o "$full"
cp "$full/calc.pas" "$work/calc.before"
prlimit --fsize=10 "$quillon" convert "$fixtures/pair" -o "$full" --rules3 "$work/rules3.txt" \
  2>&1 >/dev/null | cat >"$work/err"
status=${PIPESTATUS[0]}
[ $status -eq 2 ] || fail "file size limit: exit $status"
contains "file size limit" "$work/err" "cannot write $full/calc.pas: File too large"
cmp -s "$full/calc.pas" "$work/calc.before" || fail "file size limit: the old unit changed"
ls "$full" | grep -q tmp && fail "file size limit: a temporary file was left: $(ls "$full")"

# Out of memory is reported with the input, not as a failing rule.
if [ "$sanitized" = 0 ]; then
  python3 -c "import sys; sys.stdout.write(''.join('int v%d = %d; /* c */\n' % (i, i) for i in range(400000)))" >"$work/big.c"
  prlimit --as=100000000 "$quillon" convert "$work/big.c" >/dev/null 2>"$work/err"
  status=$?
  [ $status -eq 2 ] || fail "out of memory: exit $status: $(cat "$work/err")"
  contains "out of memory" "$work/err" "out of memory while converting $work/big.c"
fi

# Paths that are no regular file, loops and unreadable places say what is wrong.
run "device" 2 convert /dev/zero
contains "device" "$work/err" "cannot read /dev/zero: not a regular file"
ln -s loop "$work/loop"
run "symlink loop" 2 convert "$work/loop"
contains "symlink loop" "$work/err" "cannot read $work/loop: Too many levels of symbolic links"
mkdir -p "$work/tree/a" "$work/tree/b"
printf 'int a;\n' >"$work/tree/a/foo.h"
printf 'int b;\n' >"$work/tree/b/foo.h"
run "only subdirectories" 2 convert "$work/tree"
contains "only subdirectories" "$work/err" "--recursive"
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if "${nobody[@]}" "$quillon" --version >/dev/null 2>&1; then
    shared="$(mktemp -d /tmp/quillon-locked.XXXXXX)"
    chmod 755 "$shared"
    mkdir "$shared/locked"
    printf 'int x;\n' >"$shared/locked/a.c"
    chmod 700 "$shared/locked"
    "${nobody[@]}" "$quillon" convert "$shared/locked" >/dev/null 2>"$work/err"
    [ $? -eq 2 ] || fail "unreadable directory: exit status"
    contains "unreadable directory" "$work/err" "cannot list $shared/locked: Permission denied"
    "${nobody[@]}" "$quillon" convert "$shared/locked/a.c" >/dev/null 2>"$work/err"
    contains "unreadable file" "$work/err" "cannot read $shared/locked/a.c: Permission denied"
    rm -rf "$shared"
  fi
fi

# A failing user rule names the input and the rule's file and line.
printf 'x%%%%%%%%y\n(a+)+;%%%%%%%%x\n' >"$work/slow2.txt"
run "failing rule place" 1 convert "$work/long" --rules3 "$work/slow2.txt"
contains "failing rule place" "$work/err" \
  "while converting $work/long/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab.c: $work/slow2.txt:2: regEx: (a+)+;"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "failing rule place: more than one line: $(cat "$work/err")"

# Two inputs never silently become one output.
mkdir -p "$work/collide"
printf 'int a;\n' >"$work/collide/MainWindow.h"
printf 'int b;\n' >"$work/collide/MainWindow.xaml.h"
run "unit collision" 2 convert "$work/collide" -o "$work/collided"
contains "unit collision" "$work/err" "$work/collide/MainWindow.h and $work/collide/MainWindow.xaml.h"
[ -e "$work/collided" ] && fail "unit collision: something was written"
run "same file name" 0 convert "$work/tree/a/foo.h" "$work/tree/b/foo.h"
contains "same file name" "$work/err" "$work/tree/a/foo.h is not converted: $work/tree/b/foo.h takes its place"

# A rule of a non-ASCII word keeps to whole words.
printf '\xc3\xa9t\xc3\xa9%%%%%%%%summer\n' >"$work/unicode.txt"
printf 'int \xc3\xa9t\xc3\xa9; int x\xc3\xa9t\xc3\xa9y;\n' | "$quillon" convert - --rules1 "$work/unicode.txt" --emit c >"$work/out"
contains "unicode rule" "$work/out" "$(printf 'Int32 summer; Int32 x\xc3\xa9t\xc3\xa9y;')"

# A tree: every directory is a run of its own, its units in the same folder.
run "recursive" 0 convert -r "$work/tree" -o "$work/treeout"
[ -f "$work/treeout/a/foo.pas" ] && [ -f "$work/treeout/b/foo.pas" ] ||
  fail "recursive: units missing: $(find "$work/treeout")"
run "recursive stdout" 0 convert --recursive "$work/tree"
contains "recursive stdout" "$work/out" "// b/foo.pas"

# Worker processes give the output of one process, and the first failure
# in directory order.
"$quillon" convert -r "$work/tree" -j 1 --emit json >"$work/j1" 2>/dev/null
"$quillon" convert -r "$work/tree" -j 2 --emit json >"$work/j2" 2>/dev/null
cmp -s "$work/j1" "$work/j2" || fail "jobs: -j 2 differs from -j 1"
printf 'int%%%%%%%%x\n(a+)+;%%%%%%%%x\n' >"$work/slow3.txt"
printf 'int b; aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab;\n' >"$work/tree/b/foo.h"
printf 'int a; aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab;\n' >"$work/tree/a/foo.h"
run "jobs failure" 1 convert -r "$work/tree" -j 2 --rules1 "$work/slow3.txt"
contains "jobs failure" "$work/err" "while converting $work/tree/a/foo.h: $work/slow3.txt:2:"

# Text full of NUL bytes is converted with a warning naming it.
printf 'i\0n\0t\0 \0x\0;\0' >"$work/wide.c"
run "NUL bytes" 0 convert "$work/wide.c"
contains "NUL bytes" "$work/err" "warning: $work/wide.c looks like no C text"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
