#!/usr/bin/env bash
# Runs every benchmark program with its default inputs.
set -euo pipefail
dir=$1
for bin in "$dir"/bench_*; do
  [ -x "$bin" ] || continue
  echo "== $(basename "$bin")"
  "$bin"
done
