#!/usr/bin/env bash
# Installs the build's packages, builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" --target air-defence
# Until the main menu exists, the game starts on the USA battle at level 1 (three waves).
if [ "$#" -eq 0 ]; then set -- --scene 8 --level 1 --waves 3; fi
exec ./build/air-defence "$@"
