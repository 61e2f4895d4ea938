#!/usr/bin/env bash
# Storage faults for real: the simulator and the game on a tiny RAM disk that fills up under them.
# Usage: scripts/storage_faults.sh [--build DIR] [--shot FILE]
# Needs root for the RAM disk (tmpfs); without it the script says so and exits 0 (the fault
# injecting storage in the tests covers the same faults). Checks that:
#   - a data folder that cannot be written at start stops the simulator and the game with exit 3;
#   - the simulator plays on when the disk fills, exits 4, and the record saved last is intact;
#   - the game plays on, says once in its log that it cannot save, exits 0, and keeps the record;
# With --shot, also takes a picture of a match played while the disk is full (the notice).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
shot=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --shot) shot="$2"; shift 2 ;;
    *) echo "storage_faults.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
sim="$build/tools/sim/quorvane-sim"
game="$build/app/quorvane"
disk="$(mktemp -d /tmp/quorvane-tiny-XXXXXX)"
if ! mount -t tmpfs -o size=2m tmpfs "$disk" 2>/dev/null; then
  echo "storage_faults.sh: cannot mount a RAM disk here (needs root); skipped"
  rmdir "$disk"
  exit 0
fi
cleanup() { umount "$disk" 2>/dev/null || true; rmdir "$disk" 2>/dev/null || true; }
trap cleanup EXIT
failures=0
fail() { echo "storage_faults.sh: FAILED: $*" >&2; failures=$((failures + 1)); }
fill() { dd if=/dev/zero of="$disk/filler" bs=4k status=none 2>/dev/null || true; sync; }
unfill() { rm -f "$disk/filler"; }
profile() { sqlite3 "$1" "SELECT value FROM preferences WHERE key='PlayerData'"; }
counter() { profile "$1" | python3 -c "import json,sys; d=json.load(sys.stdin); print(d['WinCount']+d['LooseCount'])"; }
injected=0

# 1. A full disk at start: nothing can be created, both stop with exit 3.
fill
injected=$((injected + 1))
set +e
"$sim" --matches 3 --seed 1 --bots 1 --time-limit 1 --data-dir "$disk/start-sim" >/dev/null 2>"$disk/../quorvane-sim-err.txt"
code=$?
"$game" --headless --frames 10 --data-dir "$disk/start-game" >/dev/null 2>/dev/null
gameCode=$?
set -e
[ "$code" = 3 ] || fail "the simulator on a full disk at start exited $code, not 3"
[ "$gameCode" = 3 ] || fail "the game on a full disk at start exited $gameCode, not 3"
unfill

# 2. The simulator: the disk fills after some matches. Its output goes outside the RAM disk.
work="$(mktemp -d /tmp/quorvane-faults-XXXXXX)"
mkdir -p "$disk/sim"
set +e
"$sim" --matches 3000 --seed 2 --bots 1 --time-limit 1 --data-dir "$disk/sim" >"$work/sim.out" 2>&1 &
pid=$!
for _ in $(seq 200); do
  [ "$(grep -c '^ *[0-9]' "$work/sim.out" 2>/dev/null || true)" -ge 20 ] && break
  sleep 0.05
done
# Held still while the disk fills, so that what it had saved is known exactly.
kill -STOP "$pid"
savedBefore=$(grep -c '^ *[0-9]' "$work/sim.out" || true)
fill
injected=$((injected + 1))
kill -CONT "$pid"
wait "$pid"
code=$?
set -e
[ "$code" = 4 ] || fail "the simulator exited $code after the disk filled, not 4"
grep -q 'profile saves failed' "$work/sim.out" || fail "the simulator did not say that saves failed"
rows=$(grep -c '^ *[0-9]' "$work/sim.out" || true)
[ "$rows" -ge 3000 ] || fail "the simulator stopped after $rows matches"
unfill
simStored=$(counter "$disk/sim/preferences.sqlite3") || { fail "the stored profile does not read"; simStored=0; }
[ "$simStored" -ge "$savedBefore" ] || fail "the stored profile holds $simStored matches, $savedBefore were saved before the disk filled"
[ "$(sqlite3 "$disk/sim/preferences.sqlite3" 'PRAGMA integrity_check')" = ok ] || fail "the store is damaged"

# 3. The game: a profile first, then a session during which the disk fills.
"$game" --headless --autopilot --frames 600 --data-dir "$disk/game" --log-level error >/dev/null 2>&1
set +e
"$game" --headless --autopilot --frames 300000 --bots 1 --data-dir "$disk/game" >/dev/null 2>"$work/game.err" &
pid=$!
sleep 2
kill -STOP "$pid"
before=$(profile "$disk/game/data/preferences.sqlite3")
fill
injected=$((injected + 1))
kill -CONT "$pid"
wait "$pid"
code=$?
set -e
[ "$code" = 0 ] || fail "the game exited $code on a full disk, not 0"
said=$(grep -c 'Cannot save the profile' "$work/game.err" || true)
[ "$said" = 1 ] || fail "the game said $said times that it cannot save, not once"
unfill
after=$(profile "$disk/game/data/preferences.sqlite3") || fail "the game's profile does not read"
[ "$after" = "$before" ] || fail "the record stored last changed while no save could get through"
"$game" --headless --autopilot --frames 3000 --bots 1 --data-dir "$disk/game" --log-level error >/dev/null 2>&1
[ "$(profile "$disk/game/data/preferences.sqlite3")" != "$before" ] || fail "saves did not get through once the disk had room"

if [ -n "$shot" ]; then
  "$game" --headless --frames 10 --data-dir "$disk/shot" --log-level error >/dev/null 2>&1
  SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" "$game" --screenshot "$shot" --frames 2400 --bots 1 \
    --data-dir "$disk/shot" --log-level error >/dev/null 2>&1 &
  pid=$!
  sleep 2
  fill
  wait "$pid" || fail "no picture"
  unfill
fi
rm -rf "$work"

echo "storage faults: $injected full disks injected (at start, under the simulator, under the game), simulator kept $simStored matches, records lost: $failures"
[ "$failures" = 0 ]
