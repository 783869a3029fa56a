#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for SECONDS each (default 60), on a corpus
# that starts from fuzz/seeds/NAME and the real assets the loader reads. Fails when any target
# crashes or breaks its property; the input that did is kept in build-fuzz/artifacts/NAME/.
# Usage: tools/fuzz.sh [seconds] [target ...]      (targets: archive_text prefs csv ...)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift $(( $# > 0 ? 1 : 0 ))

./tools/install-deps.sh --fuzz
HEROCITY_JOBS="${HEROCITY_JOBS:-3}" ./tools/build.sh fuzz

# The real assets each loader reads, as seeds besides fuzz/seeds/NAME.
asset_seeds() {
  case "$1" in
    scene) find assets/scenes assets/templates -name '*.json' ;;
    manager) echo assets/Manager.json ;;
    settings) echo assets/settings.default.json ;;
    sound) find assets/sounds -name '*.json' ;;
    animator) find assets/anim -name '*.json' | head -n 40 ;;
    gltf) find assets/models -name '*.gltf' ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in build-fuzz/fuzz_*; do targets+=("$(basename "$bin" | sed 's/^fuzz_//')"); done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}"
failed=()
summary=()
for name in "${targets[@]}"; do
  bin="build-fuzz/fuzz_$name"
  [ -x "$bin" ] || { echo "fuzz: no target $name ($bin)" >&2; failed+=("$name"); continue; }
  corpus="build-fuzz/corpus/$name"
  artifacts="build-fuzz/artifacts/$name"
  log="build-fuzz/logs/$name.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  [ -d "fuzz/seeds/$name" ] && cp -n "fuzz/seeds/$name"/* "$corpus"/ 2>/dev/null || true
  while read -r seed; do
    [ -n "$seed" ] && cp -n "$seed" "$corpus/asset-$(echo "$seed" | tr '/' '_')"
  done < <(asset_seeds "$name")
  echo "fuzz: $name for ${seconds}s"
  status=0
  "$bin" -max_total_time="$seconds" -close_fd_mask=3 -rss_limit_mb=2048 -timeout=20 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1 || status=$?
  # libFuzzer's last status line: "#RUNS DONE cov: C ft: F corp: N/SIZE ... exec/s: E ...".
  line=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$log" | tail -n 1)
  cov=$(echo "$line" | sed -nE 's/.*cov: ([0-9]+).*/\1/p')
  ft=$(echo "$line" | sed -nE 's/.*ft: ([0-9]+).*/\1/p')
  corp=$(echo "$line" | sed -nE 's/.*corp: ([0-9]+).*/\1/p')
  rate=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+)/\1/p' "$log" | tail -n 1)
  if [ "$status" -ne 0 ]; then
    failed+=("$name")
    summary+=("$(printf '%-13s FAILED (exit %s), see %s and %s' "$name" "$status" "$log" "$artifacts")")
  else
    summary+=("$(printf '%-13s %10s runs  %6s exec/s  cov: %-6s ft: %-6s corpus: %s' \
      "$name" "${runs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}")")
  fi
done

echo
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
