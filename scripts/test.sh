#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Usage: scripts/test.sh [--sanitize] [ctest args...]
# scripts/test.sh --gles builds the renderer against OpenGL ES 3.0 and runs the window and renderer
# tests with it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/build"
build_args=()
if [ "${1:-}" = "--gles" ]; then
  shift
  bash "$root/scripts/build.sh" --gles --target test_backends
  tests="$root/build-gles/tests/test_backends"
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$tests" "$@"
  fi
  exec "$tests" "$@"
fi
if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-asan"
  build_args=(--sanitize)
  shift
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
bash "$root/scripts/build.sh" "${build_args[@]}"
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$dir"
# The window and renderer tests need a display: without one, give them a virtual X server.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" "$@"
fi
ctest --output-on-failure -j "$jobs" "$@"
