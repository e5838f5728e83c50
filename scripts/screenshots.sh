#!/bin/sh
# Saves screenshots of the pages, dialogs and painted widgets, headless, for
# both device variants and both languages, at scale 1 and 2:
#   scripts/screenshots.sh [OUTPUT_FOLDER [SHOT...]]   (default build/screenshots, every shot)
# build/tools/pageshot/pageshot --list names the shots.
set -eu
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
[ $# -gt 0 ] && shift
program="$(pwd)/build/tools/pageshot/pageshot"
[ -x "$program" ] || { echo "build the tools first (cmake --build build)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A folder of its own, so no settings file of a run is read or written.
for scale in 1 2; do
    (cd "$work" && "$program" --scale "$scale" "$out" "$@")
done
