#!/bin/sh
# Installs what is missing, builds everything and runs every test: the full
# suite headless, then the whole suite again (pages, dialogs and the end to
# end runs too) and the fuzz runs under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# Release, the benchmark programs included: they are not run here, but a
# benchmark that no longer compiles fails the command.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCONSOLE_BENCHMARKS=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# The whole suite again under the sanitizers. Leak detection stays on; the
# suppressions name only what Qt and fontconfig keep for the life of the
# process (see the file). Line tables are all a report needs: full debug
# information would double the link time of the hundred test programs.
# Everything runs several times slower here, so a test whose timing gave
# way gets one more run; a sanitizer report fails the command even when the
# second run passed, as a race may not show twice.
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
    -DCONSOLE_GUI=ON -DCONSOLE_SANITIZE=ON -DCONSOLE_FUZZ=ON -DCONSOLE_BENCHMARKS=OFF
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs" --repeat until-pass:2
log=build-sanitize/Testing/Temporary/LastTest.log
if grep -E "ERROR: [A-Za-z]+Sanitizer|runtime error:" "$log"; then
    echo "a sanitizer reported a fault (see $log)" >&2
    exit 1
fi
