#!/usr/bin/env bash
# Checks every model under assets/models/ with the Khronos glTF validator. The validator is an
# npm package kept in tools/gltf-validator/ (install it once with
# `npm install --prefix tools/gltf-validator`); without node or the package this exits 77, which
# CTest counts as skipped, so machines without npm stay green.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
if ! command -v node >/dev/null 2>&1; then
    echo "skipped: node is not installed"
    exit 77
fi
if [ ! -d "$here/gltf-validator/node_modules/gltf-validator" ]; then
    echo "skipped: the validator is not installed (npm install --prefix tools/gltf-validator)"
    exit 77
fi
shopt -s nullglob
models=("$root"/assets/models/*.gltf "$root"/assets/models/*.glb)
if [ ${#models[@]} -eq 0 ]; then
    echo "error: no models under $root/assets/models" >&2
    exit 1
fi
exec node "$here/gltf-validator/validate.js" "${models[@]}"
