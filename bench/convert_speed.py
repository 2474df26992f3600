#!/usr/bin/env python3
"""Times the conversion of growing slices of one large C file.

usage: bench/convert_speed.py [--quillon PATH] [--repeat N] FILE [PERCENT...]

Cuts the first 1 %, 10 % and 100 % of FILE (or the percentages given) at line
ends, converts each slice with the release quillon command (standard output
discarded) and prints its size, the fastest wall time of --repeat runs, MB/s,
the time per MB relative to the smallest slice (1.0 is linear cost) and the
peak memory of the process.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scripts"))
from release_build import build_release  # noqa: E402



def slice_of(data, percent):
    if percent >= 100:
        return data
    end = data.find(b"\n", len(data) * percent // 100)
    return data if end < 0 else data[:end + 1]


def timed_run(command):
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.monotonic() - start
    errors = process.stderr.read().decode("utf-8", "replace")
    process.stderr.close()
    return os.waitstatus_to_exitcode(status), seconds, usage.ru_maxrss / 1024, errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("file")
    parser.add_argument("percents", nargs="*", type=int, default=[1, 10, 100])
    parser.add_argument("--quillon", help="the command to run (default: the release build)")
    parser.add_argument("--repeat", type=int, default=1, help="runs per slice; the fastest counts")
    args = parser.parse_args()
    quillon = args.quillon or build_release()
    data = Path(args.file).read_bytes()
    suffix = Path(args.file).suffix or ".c"
    print(f"{'slice':>6} {'MB':>8} {'seconds':>9} {'MB/s':>7} {'s/MB vs first':>14} {'peak MB':>8}")
    first_per_mb = None
    with tempfile.TemporaryDirectory() as scratch:
        for percent in args.percents:
            part = slice_of(data, percent)
            path = Path(scratch) / f"slice{percent}{suffix}"
            path.write_bytes(part)
            runs = [timed_run([quillon, "convert", str(path)]) for _ in range(args.repeat)]
            status, seconds, peak, errors = min(runs, key=lambda r: r[1])
            if status != 0:
                print(f"slice {percent}%: exit {status}: {errors.strip()[-300:]}", file=sys.stderr)
            mb = len(part) / 1e6
            per_mb = seconds / mb
            first_per_mb = first_per_mb or per_mb
            print(f"{percent:>5}% {mb:8.2f} {seconds:9.2f} {mb / seconds:7.2f} "
                  f"{per_mb / first_per_mb:14.2f} {peak:8.1f}")


if __name__ == "__main__":
    main()
