#!/usr/bin/env bash
# Installs the build's packages, builds the game and starts it in a window on the main menu
# (arguments go to the game: --scene N starts on another scene).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" --target air-defence air-defence-services
exec ./build/air-defence "$@"
