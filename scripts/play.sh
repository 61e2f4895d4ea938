#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Arguments go to the game
# (see --help). On a machine without a display and without arguments it plays a headless run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" --target quorvane
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display found; playing 3600 frames headless with the autopilot instead" >&2
  set -- --headless --autopilot --frames 3600
fi
exec "$root/build/app/quorvane" "$@"
