#!/usr/bin/env bash
# Fails when any of the given executables needs the Python run-time library
# at start (a NEEDED entry), or when readelf cannot read one of them.
set -euo pipefail
status=0
for exe in "$@"; do
  dynamic=$(readelf -d "$exe")
  if grep -i 'NEEDED.*libpython' <<<"$dynamic"; then
    echo "$exe needs libpython" >&2
    status=1
  fi
done
exit $status
