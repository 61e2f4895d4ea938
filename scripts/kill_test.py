#!/usr/bin/env python3
"""Kill test: SIGKILLs the game and the simulator at random moments, many of them inside a save,
over fresh and reused data folders, and checks after every kill that nothing was lost.

Usage: scripts/kill_test.py [--kills N] [--workers W] [--build DIR] [--out FILE]

Each kill starts `quorvane --headless --autopilot` or `quorvane-sim` (short matches, so that it
saves many times a second) on a data folder, and kills it either after a random delay or the
moment the preference store's write-ahead log changes (a save is being written). After each kill
the checker opens the store and requires:
  - the database passes SQLite's integrity check and holds only the profile key;
  - once a profile was stored, it is still there and reads as a whole record of the right kinds;
  - it never goes back: its counters are at least what the last check saw, and at least what the
    matches the simulator reported finished (each finished match is saved before it is printed);
  - the analytics stand-ins' JSON-lines files hold only whole lines, but for a last one cut short.
Prints one summary line and writes it as JSON to --out; exits 1 if any check failed.
"""

import argparse
import json
import multiprocessing
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

PROFILE_KEYS = {
    "MatchesCount": int, "GlovesCount": int, "RocketCount": int, "WinCount": int, "LooseCount": int,
    "CurrentLevel": int, "Skin": str, "Trail": str, "OpenSkins": list, "OpenTrails": list,
    "InterstitialsWatched": int, "BattleRewardedVideosWatched": int, "ShopRewardedVideosWatched": int,
    "ShopOpenCount": int, "IsRateUsCompleted": bool, "DeclineRateUsCounter": int,
    "LastDeclineRateUsTime": str, "MuteSound": bool, "Nick": str, "Missions": list,
    "MissionsRewardRecieved": bool, "MissionsIssueDateRaw": int, "LastMissionsIssueMatchesCount": int,
    "lastStartDay": int, "SecondsInGame": int, "softMoney": int,
}
# Counters that only ever grow.
MONOTONIC = ("MatchesCount", "WinCount", "LooseCount", "CurrentLevel", "SecondsInGame")


def store_path(folder, program):
    # The game keeps its files in the folder's data/, config/ and state/; the simulator keeps its
    # profile in the folder itself.
    path = os.path.join(folder, "data" if program == "game" else "", "preferences.sqlite3")
    return path if os.path.exists(path) else None


def read_store(path):
    """(problem or None, profile dict or None, other keys)."""
    for attempt in range(5):
        result = read_store_once(path)
        # The shared disk full for a moment: reading the log needs room too. Try again.
        if not (result[0] or "").endswith("disk I/O error"):
            return result
        time.sleep(1.0)
    return result


def read_store_once(path):
    try:
        db = sqlite3.connect(path, timeout=5)
        try:
            check = db.execute("PRAGMA integrity_check").fetchone()[0]
            if check != "ok":
                return f"integrity check: {check}", None, []
            tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type='table'")]
            if "preferences" not in tables:
                return (None, None, []) if not tables else (f"tables {tables}", None, [])
            rows = dict(db.execute("SELECT key, value FROM preferences").fetchall())
        finally:
            db.close()
    except sqlite3.DatabaseError as error:
        return f"cannot open the store: {error}", None, []
    others = sorted(k for k in rows if k != "PlayerData")
    text = rows.get("PlayerData")
    if text is None:
        return None, None, others
    try:
        profile = json.loads(text)
    except ValueError as error:
        return f"the profile is not JSON ({error})", None, others
    if not isinstance(profile, dict) or set(profile) != set(PROFILE_KEYS):
        return "the profile is not a whole record", None, others
    for key, kind in PROFILE_KEYS.items():
        value = profile[key]
        if kind is int and (isinstance(value, bool) or not isinstance(value, int)):
            return f"{key} is not an integer", None, others
        if kind is not int and not isinstance(value, kind):
            return f"{key} is of the wrong kind", None, others
    return None, profile, others


def check_json_lines(folder):
    for base, _, files in os.walk(folder):
        for name in files:
            if not name.endswith(".jsonl"):
                continue
            with open(os.path.join(base, name), "rb") as f:
                data = f.read()
            lines = data.split(b"\n")
            # The last piece is empty after a final newline, or a line cut short by the kill.
            for line in lines[:-1]:
                try:
                    json.loads(line)
                except ValueError:
                    return f"{name} holds a damaged line"
    return None


def kill_once(build, folder, program, at_write, rng):
    """Runs `program` on `folder`, kills it; returns (finished matches it reported, killed inside a write)."""
    if program == "sim":
        seed = rng.randrange(1, 1 << 30)
        command = [os.path.join(build, "tools/sim/quorvane-sim"), "--matches", "1000000", "--seed", str(seed),
                   "--time-limit", "1", "--bots", "1", "--data-dir", folder]
    else:
        command = [os.path.join(build, "app/quorvane"), "--headless", "--autopilot", "--bots", "1",
                   "--data-dir", folder, "--log-level", "error"]
    out = tempfile.TemporaryFile(dir=os.path.dirname(folder))
    err = tempfile.TemporaryFile(dir=os.path.dirname(folder))
    process = subprocess.Popen(command, stdout=out, stderr=err)
    inside = False
    if at_write:
        # Wait for the log of the store to exist, then kill at its first change: a commit is
        # being written.
        deadline = time.monotonic() + 5.0
        baseline = None
        wal = None
        while time.monotonic() < deadline and process.poll() is None:
            if wal is None:
                store = store_path(folder, program)
                if store:
                    wal = store + "-wal"
            if wal:
                try:
                    st = os.stat(wal)
                    stamp = (st.st_size, st.st_mtime_ns)
                except FileNotFoundError:
                    stamp = None
                if baseline is None:
                    baseline = stamp
                elif stamp != baseline:
                    inside = True
                    break
    else:
        time.sleep(rng.uniform(0.0, 0.6))
    process.send_signal(signal.SIGKILL)
    process.wait()
    out.seek(0)
    rows = 0
    for line in out.read().decode(errors="replace").splitlines():
        parts = line.split()
        if len(parts) >= 7 and parts[0].isdigit():
            rows = max(rows, int(parts[0]))
    out.close()
    err.seek(0)
    # A save that failed for want of room (the machine's disk is shared) is a storage fault, not
    # something the kill did: the run goes on without it, as the storage fault test checks.
    storage_fault = b"Cannot save the profile" in err.read()
    err.close()
    return rows, inside, storage_fault


def worker(args):
    index, kills, build, fresh_every, seed, base = args
    rng = random.Random(seed)
    root = tempfile.mkdtemp(prefix=f"quorvane-kill-{index}-", dir=base)
    stats = {"kills": 0, "sim": 0, "game": 0, "at_write": 0, "write_hit": 0, "fresh": 0, "reused": 0,
             "profiles_lost": 0, "damaged": 0, "storage_faults": 0, "failures": []}
    reused = {p: [os.path.join(root, f"reused-{p}-{n}") for n in range(3)] for p in ("sim", "game")}
    last = {}
    try:
        for k in range(kills):
            program = "game" if rng.random() < 0.2 else "sim"
            fresh = k % fresh_every == 0
            if fresh:
                folder = os.path.join(root, f"fresh-{k}")
                stats["fresh"] += 1
            else:
                folder = reused[program][k % 3]
                stats["reused"] += 1
            os.makedirs(folder, exist_ok=True)
            at_write = rng.random() < 0.5
            store = store_path(folder, program)
            before = read_store(store)[1] if store else None
            rows, inside, storage_fault = kill_once(build, folder, program, at_write, rng)
            stats["storage_faults"] += storage_fault
            stats["kills"] += 1
            stats[program] += 1
            stats["at_write"] += at_write
            stats["write_hit"] += inside
            store = store_path(folder, program)
            problem, profile, others = read_store(store) if store else (None, None, [])
            seen = last.get(folder)
            if problem is None and others:
                problem = f"unexpected keys {others}"
            if problem is None and profile is None and (seen or before or rows):
                problem = "the stored profile is gone"
            if problem is None and profile is not None:
                reference = seen or before
                if reference:
                    for key in MONOTONIC:
                        if profile[key] < reference[key]:
                            problem = f"{key} went back from {reference[key]} to {profile[key]}"
                            break
                if problem is None and before is not None and rows and not storage_fault:
                    done = profile["WinCount"] + profile["LooseCount"] - before["WinCount"] - before["LooseCount"]
                    if done < rows:
                        problem = f"{rows} matches reported finished, {done} stored"
            if problem is not None:
                # Unreadable, gone or gone back: the player lost (part of) the profile.
                stats["profiles_lost"] += 1
            else:
                problem = check_json_lines(folder)
                if problem:
                    stats["damaged"] += 1
            if problem:
                stats["failures"].append(f"kill {k} ({program}, {'at a write' if at_write else 'timed'}, "
                                         f"{'fresh' if fresh else 'reused'} folder): {problem}")
                # Keep the evidence and start that folder afresh.
                shutil.move(folder, folder + f"-failed-{k}")
                last.pop(folder, None)
                print(f"kill_test: {stats['failures'][-1]} (kept in {folder}-failed-{k})", file=sys.stderr)
                continue
            if profile is not None:
                last[folder] = profile
            if fresh:
                shutil.rmtree(folder, ignore_errors=True)
    finally:
        if not stats["failures"]:
            shutil.rmtree(root, ignore_errors=True)
    return stats


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--kills", type=int, default=10000)
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--fresh-every", type=int, default=4, help="every n-th kill uses a fresh folder")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", default=None)
    # A RAM disk by default: a disk shared with others that fills up for a moment would fail
    # saves for want of room, which is the storage fault test's business, not this one's.
    parser.add_argument("--base", default="/dev/shm" if os.access("/dev/shm", os.W_OK) else None,
                        help="folder for the data folders (default /dev/shm)")
    args = parser.parse_args()
    share = [args.kills // args.workers + (1 if i < args.kills % args.workers else 0) for i in range(args.workers)]
    started = time.time()
    with multiprocessing.Pool(args.workers) as pool:
        results = pool.map(worker, [(i, share[i], args.build, args.fresh_every, args.seed * 1000 + i, args.base)
                                    for i in range(args.workers)])
    total = {k: sum(r[k] for r in results) for k in results[0] if k != "failures"}
    total["failures"] = [f for r in results for f in r["failures"]]
    total["seconds"] = round(time.time() - started)
    summary = (f"kills {total['kills']} (simulator {total['sim']}, game {total['game']}; "
               f"{total['fresh']} on fresh folders, {total['reused']} on reused ones; "
               f"{total['write_hit']} the moment a save was being written, of {total['at_write']} aimed at one; "
               f"{total['storage_faults']} during a save that failed for want of disk room), "
               f"profiles lost {total['profiles_lost']}, other files damaged {total['damaged']}, "
               f"failed checks {len(total['failures'])}, {total['seconds']} s")
    print(summary)
    if args.out:
        with open(args.out, "w") as f:
            json.dump(total, f, indent=2)
    return 1 if total["failures"] else 0


if __name__ == "__main__":
    sys.exit(main())
