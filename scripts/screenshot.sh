#!/bin/sh
# Starts the console under Xvfb and saves what the screen shows, in Chinese
# and English, at scale 1 (1415x877) and at QT_SCALE_FACTOR=2 (2830x1754):
#   scripts/screenshot.sh [OUTPUT_FOLDER]   (default build/screenshots)
# Each run gets a fresh working folder holding only the language setting.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
out=${1:-build/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
program="$root/build/src/app/veltrane"
[ -x "$program" ] || { echo "build the console first (cmake --build build)" >&2; exit 1; }

for language in 0 1; do
    for scale in 1 2; do
        work=$(mktemp -d)
        mkdir -p "$work/translations"
        printf '[config]\nlanguage=%s\nIP=127.0.0.61\n' "$language" > "$work/translations/user.ini"
        width=$((1415 * scale))
        height=$((877 * scale))
        (cd "$work" && QT_SCALE_FACTOR=$scale VELTRANE_SCREENSHOT="$out/console-lang$language-x$scale.png" \
            xvfb-run -a -s "-screen 0 ${width}x${height}x24" "$program") || echo "screenshot failed: language $language, scale $scale" >&2
        rm -rf "$work"
    done
done
ls "$out"
