#!/usr/bin/env python3
"""Soak: many whole headless sessions of the game under AddressSanitizer, UndefinedBehaviorSanitizer
and leak detection, and the resident memory of one long session in a release build.

Usage:
  scripts/soak.py sessions [--count N] [--workers W] [--frames F] [--build DIR] [--out FILE]
  scripts/soak.py memory [--matches N] [--build DIR] [--out FILE]

sessions: N launches of `quorvane --headless --autopilot` (default 1,000, in build-asan/), each
playing F frames (default 3,000: start-up, at least one whole match with its saves, shut-down) on
one of W data folders that are reused from launch to launch, like a player coming back. A session
passes when it exits 0, its standard error holds no sanitizer report, no leak and no error line,
and the profile counts the matches it started.

memory: one session in a release build (build-release/, else build/) that plays N matches (default
1,000); prints the resident memory when the profile has counted match 100 and match N.
"""

import argparse
import json
import multiprocessing
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# Data folders on a RAM disk where there is one: a shared disk that fills up for a moment would
# fail saves, which is the storage fault test's business, not the soak's.
BASE = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
ROOT = os.path.dirname(HERE)
# What a clean session never prints.
BAD = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|\[error\]|SUMMARY: ")


def matches_count(folder):
    path = os.path.join(folder, "data", "preferences.sqlite3")
    if not os.path.exists(path):
        return 0
    db = sqlite3.connect(path, timeout=5)
    try:
        row = db.execute("SELECT value FROM preferences WHERE key='PlayerData'").fetchone()
    except sqlite3.DatabaseError:
        return 0
    finally:
        db.close()
    return json.loads(row[0])["MatchesCount"] if row else 0


def session_worker(args):
    index, count, build, frames = args
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
    env.setdefault("LSAN_OPTIONS", f"suppressions={os.path.join(HERE, 'lsan.supp')}:print_suppressions=0")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    folder = tempfile.mkdtemp(prefix=f"quorvane-soak-{index}-", dir=BASE)
    result = {"sessions": 0, "errors": 0, "matches": 0, "failures": []}
    try:
        for n in range(count):
            before = matches_count(folder)
            run = subprocess.run([os.path.join(build, "app/quorvane"), "--headless", "--autopilot", "--bots", "1",
                                  "--frames", str(frames), "--data-dir", folder, "--seed", str(index * 100000 + n)],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, timeout=600)
            after = matches_count(folder)
            errors = run.stderr.decode(errors="replace")
            result["sessions"] += 1
            result["matches"] += after - before
            bad = BAD.search(errors)
            if run.returncode != 0 or bad or after <= before:
                result["errors"] += 1
                why = (f"exit {run.returncode}" if run.returncode != 0 else
                       "no match counted" if after <= before else bad.group(0))
                lines = [l for l in errors.splitlines() if BAD.search(l)][:3]
                result["failures"].append(f"session {index}.{n}: {why}: {' | '.join(lines)}")
                print(f"soak: {result['failures'][-1]}", file=sys.stderr)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return result


def sessions(args):
    build = args.build or os.path.join(ROOT, "build-asan")
    share = [args.count // args.workers + (1 if i < args.count % args.workers else 0) for i in range(args.workers)]
    started = time.time()
    with multiprocessing.Pool(args.workers) as pool:
        results = pool.map(session_worker, [(i, share[i], build, args.frames) for i in range(args.workers)])
    total = {k: sum(r[k] for r in results) for k in ("sessions", "errors", "matches")}
    total["build"] = build
    total["failures"] = [f for r in results for f in r["failures"]]
    total["seconds"] = round(time.time() - started)
    print(f"soak: {total['sessions']} sessions ({total['matches']} matches started) of {build} in "
          f"{total['seconds']} s, {total['errors']} with an error")
    return total, 1 if total["errors"] else 0


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def memory(args):
    build = args.build or next(d for d in (os.path.join(ROOT, "build-release"), os.path.join(ROOT, "build"))
                               if os.path.exists(os.path.join(d, "app/quorvane")))
    folder = tempfile.mkdtemp(prefix="quorvane-soak-memory-", dir=BASE)
    # Match 100 and the last, and a few between, to tell a steady climb from a step.
    marks = {m: None for m in sorted({100, args.matches, *range(200, args.matches, 200)})}
    samples = []
    process = subprocess.Popen([os.path.join(build, "app/quorvane"), "--headless", "--autopilot", "--bots", "1",
                                "--data-dir", folder, "--seed", "1", "--log-level", "warning"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started = time.time()
    try:
        while process.poll() is None:
            count = matches_count(folder)
            rss = rss_kib(process.pid)
            samples.append((count, rss))
            for mark in marks:
                if marks[mark] is None and count >= mark:
                    marks[mark] = rss
            if count >= args.matches:
                break
            time.sleep(0.2)
    finally:
        process.kill()
        process.wait()
        shutil.rmtree(folder, ignore_errors=True)
    total = {"build": build, "matches": samples[-1][0] if samples else 0,
             "rss_kib_at_match": {str(m): v for m, v in marks.items()}, "seconds": round(time.time() - started),
             "peak_rss_kib": max(s[1] for s in samples) if samples else 0}
    print(f"soak memory: resident {marks[100]} KiB at match 100, {marks[args.matches]} KiB at match {args.matches} "
          f"({total['build']}); on the way: " + ", ".join(f"{m}: {v}" for m, v in marks.items()))
    ok = marks[100] is not None and marks[args.matches] is not None
    return total, 0 if ok else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="mode", required=True)
    s = sub.add_parser("sessions")
    s.add_argument("--count", type=int, default=1000)
    s.add_argument("--workers", type=int, default=3)
    s.add_argument("--frames", type=int, default=3000)
    s.add_argument("--build")
    s.add_argument("--out")
    m = sub.add_parser("memory")
    m.add_argument("--matches", type=int, default=1000)
    m.add_argument("--build")
    m.add_argument("--out")
    args = parser.parse_args()
    total, code = sessions(args) if args.mode == "sessions" else memory(args)
    if args.out:
        with open(args.out, "w") as f:
            json.dump(total, f, indent=2)
    return code


if __name__ == "__main__":
    sys.exit(main())
