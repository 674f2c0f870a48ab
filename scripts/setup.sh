#!/usr/bin/env bash
# Installs every Debian package that the build and the tests need, and nothing when it is all
# there already (./demo and ./test do this by themselves).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
install_packages "${demo_packages[@]}" "${test_packages[@]}"
