#!/usr/bin/env bash
# Configures and builds one preset with a bounded number of jobs (HEROCITY_JOBS sets fewer).
set -euo pipefail
preset="${1:-release}"
cd "$(dirname "$0")/.."
jobs=${HEROCITY_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 8 ] && jobs=8
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
