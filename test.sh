#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test through CTest.
# Usage: ./test.sh [--preset release|debug|asan|tsan] [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")"
preset=release
if [ "${1:-}" = "--preset" ]; then preset="$2"; shift 2; fi
./tools/install-deps.sh
./tools/build.sh "$preset"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-suppressions=$PWD/tools/tsan.supp:halt_on_error=1:second_deadlock_stack=1}"
if [ "$preset" = asan ]; then
  # Mesa's GL driver is unloaded before the leak check runs, which leaves its own allocations
  # without a module name for the suppressions to match; keeping it loaded lets them match.
  dri=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
  if [ -n "$dri" ]; then
    export LD_PRELOAD="$dri${LD_PRELOAD:+:$LD_PRELOAD}"
    export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
  fi
fi
ctest --preset "$preset" -j "$jobs" "$@"
