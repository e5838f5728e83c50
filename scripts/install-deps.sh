#!/bin/sh
# Installs every Debian package the build, the tests and the run need.
# Quick when everything is present: apt is only called for what is missing.
set -eu

packages="
cmake make g++ pkg-config
qtbase5-dev qtbase5-dev-tools libqt5serialport5-dev qttools5-dev qttools5-dev-tools
clang libclang-rt-14-dev
libbenchmark-dev
socat xvfb xauth
python3-scipy
fonts-wqy-microhei fonts-tlwg-norasi
"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing
fi
