#!/usr/bin/env bash
# Formats the project's C++ sources with clang-format. Left as they are: the
# generated tables and test data (sample sources that lexers and goldens read
# byte for byte). `tools/format.sh --check` reports.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run -Werror)
git ls-files -- '*.cpp' '*.h' |
  grep -v -E '^platform/base/code_page_tables\.(cpp|h)$' | grep -v -E '^tests/.*/data/' |
  xargs clang-format "${mode[@]}"
