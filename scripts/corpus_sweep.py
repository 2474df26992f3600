#!/usr/bin/env python3
"""Converts a tree of C/C++ files with the quillon command and reports what broke.

usage: scripts/corpus_sweep.py [options] DIR...

Every C/C++ file is converted alone (`quillon convert FILE`) and every
directory that holds such files as one run (`quillon convert DIR`), at most
--jobs processes at a time, each under a time limit. For every part of the
tree (the folders right under each DIR) it prints the files, exit codes,
crashes by signal, time-outs, sanitizer reports, MB/s and peak memory, then
lists every crash, time-out, sanitizer report and unclear message with the
command that reproduces it. A message is unclear when a failing command's
last line does not name the file or directory it was given.

Exit status: 0 when nothing crashed, timed out or raised a sanitizer report;
1 otherwise; 2 for bad usage.
"""

import argparse
import os
import random
import shlex
import signal
import subprocess
import sys
import time
from collections import defaultdict
from pathlib import Path

from release_build import build_release

C_EXTENSIONS = {".c", ".h", ".cc", ".cpp", ".cxx", ".c++", ".hpp", ".hh", ".hxx", ".h++",
                ".inl", ".ipp", ".tcc", ".tpp", ".cu"}
DEFAULT_MASK_EXTENSIONS = {".h", ".hpp", ".hxx", ".hh", ".c", ".cpp", ".cc", ".cxx", ".cu"}
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "ERROR: UndefinedBehaviorSanitizer")


class Job:
    def __init__(self, kind, target, part, command, size):
        self.kind = kind          # "file" or "dir"
        self.target = target      # the path given to the command
        self.part = part          # the row of the table it counts in
        self.command = command
        self.size = size          # bytes of C text it reads
        self.status = None        # exit status, or -signal
        self.timed_out = False
        self.seconds = 0.0
        self.peak_kb = 0
        self.stderr = ""

    @property
    def sanitizer_report(self):
        return any(mark in self.stderr for mark in SANITIZER_MARKS)

    @property
    def crashed(self):
        return self.status is not None and self.status < 0 and not self.timed_out

    @property
    def unclear(self):
        if self.status in (None, 0) or self.crashed or self.timed_out:
            return False
        lines = [line for line in self.stderr.splitlines() if line.strip()]
        if not lines:
            return True
        last = lines[-1]
        return self.target not in last and os.path.basename(self.target) not in last


def c_files(directory):
    for path in sorted(Path(directory).rglob("*")):
        if path.is_file() and path.suffix.lower() in C_EXTENSIONS:
            yield path


def part_of(path, root):
    rel = path.relative_to(root)
    return str(Path(root) / rel.parts[0]) if len(rel.parts) > 1 else str(root)


def sample_files(files, count, seed):
    """Files of every kind first (largest, not UTF-8, CR LF, longest lines), then at random."""
    def info(path):
        data = path.read_bytes()
        try:
            data.decode("utf-8")
            utf8 = True
        except UnicodeDecodeError:
            utf8 = False
        longest = max((len(line) for line in data.split(b"\n")), default=0)
        return len(data), utf8, b"\r\n" in data, longest

    infos = {path: info(path) for path in files}
    chosen = []
    per_kind = max(count // 8, 1)
    kinds = [
        sorted(files, key=lambda p: -infos[p][0]),
        [p for p in files if not infos[p][1]],
        [p for p in files if infos[p][2]],
        sorted(files, key=lambda p: -infos[p][3]),
    ]
    for kind in kinds:
        for path in kind[:per_kind]:
            if path not in chosen:
                chosen.append(path)
    rest = [p for p in files if p not in chosen]
    random.Random(seed).shuffle(rest)
    chosen += rest[:max(count - len(chosen), 0)]
    return chosen[:count]


def make_jobs(dirs, quillon, extra, sample, seed):
    jobs = []
    for root in dirs:
        root = Path(root)
        files = list(c_files(root))
        if sample:
            files = sample_files(files, sample, seed)
        for path in files:
            jobs.append(Job("file", str(path), part_of(path, root),
                            [quillon, "convert", *extra, str(path)], path.stat().st_size))
        if sample:
            continue
        folders = sorted({path.parent for path in files})
        for folder in folders:
            size = sum(p.stat().st_size for p in folder.iterdir()
                       if p.is_file() and p.suffix.lower() in DEFAULT_MASK_EXTENSIONS)
            if size == 0:
                continue
            jobs.append(Job("dir", str(folder), part_of(folder / "x", root),
                            [quillon, "convert", *extra, str(folder)], size))
    return jobs


def run_jobs(jobs, parallel, limit, quiet):
    pending = list(jobs)
    running = {}  # pid -> (job, process, start)
    done = 0
    while pending or running:
        while pending and len(running) < parallel:
            job = pending.pop(0)
            process = subprocess.Popen(job.command, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.PIPE, start_new_session=True)
            os.set_blocking(process.stderr.fileno(), False)
            running[process.pid] = (job, process, time.monotonic(), [])
        for pid, (job, process, start, chunks) in list(running.items()):
            try:
                chunk = process.stderr.read()
                if chunk:
                    chunks.append(chunk)
            except (BlockingIOError, TypeError):
                pass
            waited, status, usage = os.wait4(pid, os.WNOHANG)
            elapsed = time.monotonic() - start
            if waited == 0 and elapsed > limit:
                job.timed_out = True
                os.killpg(pid, signal.SIGKILL)
                waited, status, usage = os.wait4(pid, 0)
            if waited == 0:
                continue
            rest = process.stderr.read() or b""
            job.stderr = b"".join(chunks + [rest]).decode("utf-8", "replace")
            process.stderr.close()
            job.seconds = elapsed
            job.peak_kb = usage.ru_maxrss
            job.status = os.waitstatus_to_exitcode(status)
            del running[pid]
            done += 1
            if not quiet and sys.stderr.isatty():
                print(f"\r{done}/{len(jobs)} commands", end="", file=sys.stderr, flush=True)
        time.sleep(0.005)
    if not quiet and sys.stderr.isatty():
        print(file=sys.stderr)


def report(jobs):
    parts = defaultdict(list)
    for job in jobs:
        parts[job.part].append(job)
    header = (f"{'part':<48} {'files':>6} {'dirs':>5} {'exit 0/1/2':>12} {'crash':>6} "
              f"{'t/o':>4} {'san':>4} {'MB/s':>7} {'peak MB':>8}")
    print(header)
    print("-" * len(header))
    for part in sorted(parts):
        js = parts[part]
        files = [j for j in js if j.kind == "file"]
        codes = "/".join(str(sum(1 for j in js if j.status == c)) for c in (0, 1, 2))
        seconds = sum(j.seconds for j in files)
        mb = sum(j.size for j in files) / 1e6
        speed = f"{mb / seconds:7.2f}" if seconds > 0 else "      -"
        peak = max((j.peak_kb for j in js), default=0) / 1024
        print(f"{part[-48:]:<48} {len(files):>6} {len(js) - len(files):>5} {codes:>12} "
              f"{sum(j.crashed for j in js):>6} {sum(j.timed_out for j in js):>4} "
              f"{sum(j.sanitizer_report for j in js):>4} {speed} {peak:8.1f}")
    problems = [j for j in jobs if j.crashed or j.timed_out or j.sanitizer_report or j.unclear]
    if problems:
        print("\nproblems:")
    for job in problems:
        what = ("time-out" if job.timed_out else
                f"crash (signal {-job.status})" if job.crashed else
                "sanitizer report" if job.sanitizer_report else "unclear message")
        last = (job.stderr.strip().splitlines() or [""])[-1]
        print(f"  {what}: {shlex.join(job.command)}\n    {last[:300]}")
    total = sum(j.size for j in jobs if j.kind == "file") / 1e6
    seconds = sum(j.seconds for j in jobs if j.kind == "file")
    print(f"\n{len(jobs)} commands, {sum(j.kind == 'file' for j in jobs)} files, "
          f"{total:.1f} MB in {seconds:.1f} s of conversion"
          f" ({total / seconds if seconds else 0:.2f} MB/s)")
    return any(j.crashed or j.timed_out or j.sanitizer_report for j in jobs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("dirs", nargs="+", metavar="DIR")
    parser.add_argument("--quillon", help="the command to run (default: the release build)")
    parser.add_argument("--jobs", type=int, default=2, help="commands at once (default 2)")
    parser.add_argument("--timeout", type=float, default=60, help="seconds per command")
    parser.add_argument("--sample", type=int, default=0,
                        help="convert only N files alone, of every kind (no directory runs)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--quiet", action="store_true")
    parser.add_argument("extra", nargs=argparse.REMAINDER,
                        help="after --: options for every quillon convert")
    args = parser.parse_args()
    extra = args.extra[1:] if args.extra[:1] == ["--"] else args.extra
    for directory in args.dirs:
        if not Path(directory).is_dir():
            parser.error(f"not a directory: {directory}")
    quillon = args.quillon or build_release()
    jobs = make_jobs(args.dirs, quillon, extra, args.sample, args.seed)
    run_jobs(jobs, args.jobs, args.timeout, args.quiet)
    return 1 if report(jobs) else 0


if __name__ == "__main__":
    sys.exit(main())
