#!/usr/bin/env bash
# End-to-end checks of `quillon convert`: outputs, files written, exit codes.
# usage: convert_test.sh QUILLON FIXTURES
set -uo pipefail

quillon="$1"
fixtures="$2"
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

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
