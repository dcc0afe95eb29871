#!/usr/bin/env bash
# Runs each libFuzzer binary in DIR for SECONDS, growing its checked-in corpus.
set -euo pipefail
dir=$1; seconds=${2:-60}
src=$(cd "$(dirname "$0")" && pwd)
for bin in "$dir"/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin"); name=${name#fuzz_}
  mkdir -p "$src/corpus/$name"
  echo "== fuzz $name ($seconds s)"
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 "$src/corpus/$name"
done
