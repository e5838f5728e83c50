#!/bin/sh
# Redraws the icons and button images (1x and @2x) into resources/img/image.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build --target imagegen -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ./build/tools/imagegen/imagegen resources/img/image
