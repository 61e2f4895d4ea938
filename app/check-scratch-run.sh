#!/usr/bin/env bash
# A script played without --data-dir runs in a scratch folder of its own: everything the game
# writes (the analytics stand-in's events included) is written before that folder goes, so the run
# ends without an error line.
# Usage: check-scratch-run.sh QUORVANE
set -euo pipefail
game="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/quorvane-scratch-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cat > "$work/store.txt" <<'SCRIPT'
wait-screen MenuScreen
wait 0.5s
tap storeButton
wait-button adButton
tap adButton
wait 1s
quit
SCRIPT
err="$("$game" --headless --script "$work/store.txt" 2>&1 >/dev/null)" || { echo "check-scratch-run: the script failed: $err" >&2; exit 1; }
case "$err" in
  *"[error]"*) echo "check-scratch-run: the run logged an error: $err" >&2; exit 1 ;;
esac
