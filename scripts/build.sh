#!/usr/bin/env bash
# Configures and builds the game. Usage: scripts/build.sh [--sanitize] [--debug] [--gles] [--dev-tools] [cmake --build args...]
# The normal build goes to build/, the sanitizer build (AddressSanitizer + UBSan) to build-asan/,
# the renderer built against OpenGL ES 3.0 (as on a phone) to build-gles/, the developer build with
# its overlay (Dear ImGui) to build-dev/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/build"
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) dir="$root/build-asan"; args=(-DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_BENCH=OFF); shift ;;
    --debug) dir="$root/build-debug"; args=(-DCMAKE_BUILD_TYPE=Debug); shift ;;
    --dev-tools) dir="$root/build-dev"; args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_DEV_TOOLS=ON -DQUORVANE_BUILD_BENCH=OFF); shift ;;
    --gles) dir="$root/build-gles"; args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_GLES=ON -DQUORVANE_BUILD_BENCH=OFF); shift ;;
    *) break ;;
  esac
done
bash "$root/scripts/install-deps.sh"
jobs="${QUORVANE_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# Warnings are errors in our own builds (a plain CMake build leaves them warnings).
cmake -S "$root" -B "$dir" -G Ninja -DQUORVANE_WERROR=ON "${args[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "$@"
