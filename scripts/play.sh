#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the game (see --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" --target quorvane
if [ $# -eq 0 ]; then
  set -- --headless --frames 600
fi
exec "$root/build/app/quorvane" "$@"
