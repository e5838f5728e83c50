#!/bin/sh
# Brings translations/ch.ts and translations/en.ts up to date with the texts
# in the code and the forms. New texts arrive unfinished: translate them in
# both files before committing. The build compiles both into the program.
set -eu
cd "$(dirname "$0")/.."
lupdate -no-obsolete -locations none -target-language zh_CN src forms -ts translations/ch.ts
lupdate -no-obsolete -locations none -target-language en src forms -ts translations/en.ts
