#!/bin/sh
# Installs what is missing, builds, and starts the console connected to the
# bundled device emulator on a loopback address. The console runs in
# build/run, whose ./translations/user.ini points its IP at the emulator;
# the emulator stops when the console exits. Without a display the console
# runs under xvfb-run.
#   scripts/run-console.sh [ADDRESS]   (default 127.0.0.100)
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
address=${1:-127.0.0.100}

./scripts/install-deps.sh
# Only what runs here: the test command builds everything else.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target veltrane device-emulator

run="$root/build/run"
ini="$run/translations/user.ini"
mkdir -p "$run/translations"
# Keep the other settings (language, password) from earlier runs.
if [ ! -f "$ini" ]; then
    printf '[config]\nIP=%s\n' "$address" > "$ini"
elif grep -q '^IP=' "$ini"; then
    sed -i "s/^IP=.*/IP=$address/" "$ini"
elif grep -q '^\[config\]' "$ini"; then
    sed -i "/^\[config\]/a IP=$address" "$ini"
else
    printf '[config]\nIP=%s\n' "$address" >> "$ini"
fi

"$root/build/tools/emulator/device-emulator" --address "$address" --level-ms 200 > "$run/emulator.log" 2>&1 &
emulator=$!
trap 'kill "$emulator" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM
sleep 0.3
kill -0 "$emulator" 2>/dev/null || { cat "$run/emulator.log" >&2; echo "the emulator did not start" >&2; exit 1; }

# No serial candidates: the console goes straight to the emulator over UDP.
export VELTRANE_SERIAL_PORTS=
cd "$run"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$root/build/src/app/veltrane"
else
    xvfb-run -a -s "-screen 0 1415x877x24" "$root/build/src/app/veltrane"
fi
