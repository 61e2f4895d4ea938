#!/usr/bin/env bash
# Replays across processes: the simulator records matches, then the game, a second process,
# plays each one again headless and checks every state hash; damaged and foreign files are
# refused with their reason and exit code 1, a replay that goes another way exits 4.
# Usage: check-replays.sh QUORVANE_SIM QUORVANE
set -euo pipefail
sim="$1"
game="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/quorvane-replays-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "check-replays: $*" >&2; exit 1; }

"$sim" --matches 3 --seed 9 --bots 4 --record "$work/replays" --data-dir "$work/sim" >/dev/null
for n in 1 2 3; do
  file="$work/replays/match-000$n.qvreplay"
  [ -s "$file" ] || fail "the simulator wrote no $file"
  out="$("$game" --replay "$file" --verify --data-dir "$work/game" 2>/dev/null)" || fail "match $n does not verify: $out"
  case "$out" in *"verified:"*) ;; *) fail "match $n: unexpected report: $out" ;; esac
done

expect_refused() {  # file, reason
  local status=0 err
  err="$("$game" --replay "$1" --verify --data-dir "$work/game" 2>&1 >/dev/null)" || status=$?
  [ "$status" -eq 1 ] || fail "$1 gave exit code $status, not 1"
  case "$err" in *"$2"*) ;; *) fail "$1 was refused without its reason: $err" ;; esac
}
head -c 100 "$work/replays/match-0002.qvreplay" > "$work/cut.qvreplay"
expect_refused "$work/cut.qvreplay" "the replay ends early"
printf 'P6\n2 2\n255\n............' > "$work/picture.qvreplay"
expect_refused "$work/picture.qvreplay" "not a Quorvane replay"
cp "$work/replays/match-0001.qvreplay" "$work/flipped.qvreplay"
printf '\x55' | dd of="$work/flipped.qvreplay" bs=1 seek=300 conv=notrunc status=none
expect_refused "$work/flipped.qvreplay" "the replay is damaged"
echo "check-replays: 3 recorded matches verified in a second process; damaged and foreign files refused"
