#!/bin/sh
# Saves the gain page of an 'H' and an 'F' device under Xvfb, at scale 1
# (1415x877) and at QT_SCALE_FACTOR=2, in English:
#   scripts/screenshot-gain.sh [OUTPUT_FOLDER]   (default build/screenshots)
set -eu
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
program="$(pwd)/build/tools/pageshot/pageshot"
[ -x "$program" ] || { echo "build the tools first (cmake --build build)" >&2; exit 1; }

for variant in H F; do
    for scale in 1 2; do
        work=$(mktemp -d)
        width=$((1415 * scale))
        height=$((877 * scale))
        (cd "$work" && QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 ${width}x${height}x24" \
            "$program" "$variant" 1 "$out/gain-$variant-x$scale.png") || echo "screenshot failed: $variant, scale $scale" >&2
        rm -rf "$work"
    done
done
ls "$out"
