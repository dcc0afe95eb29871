#!/bin/bash
# Builds the project.
set -euo pipefail

PREFIX="${PREFIX:-/usr/local}"
JOBS=$(nproc)
count=0

build() {
  local target=$1  # the target to build
  if [[ -z "$target" ]]; then
    echo 'no target' >&2
    return 1
  elif [ "$target" = all ]; then
    make -j"$JOBS" all
  else
    make "$target" || exit $?
  fi
}

for dir in src lib tests; do
  count=$((count + 1))
  echo "building $dir (#$count)"
done

case "$1" in
  clean) rm -rf build ;;
  *) build "${1:-all}" ;;
esac

cat <<EOF2 > config.txt
prefix=$PREFIX
EOF2
printf $'tab\there\n'
echo `date` a#b
