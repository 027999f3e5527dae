#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests against.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake pkg-config ninja-build \
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev \
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev libsodium-dev \
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev >/dev/null
