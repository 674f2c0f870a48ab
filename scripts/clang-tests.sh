#!/usr/bin/env bash
# The second compiler: builds the module, the stand-in host and the tests with clang and lld
# (preset clang, build/clang) and runs every test under Wine against that DLL, on a virtual X
# display and a Wine prefix of that build folder. scripts/test.sh runs it after the GCC build's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "second compiler: building the module and the tests with clang (preset clang)"
cmake --preset clang >/dev/null
cmake --build --preset clang
echo "second compiler: every test under Wine against build/clang/bin/hiscore.dll"
HISCORE_BUILD_DIR="$PWD/build/clang" exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash scripts/run-tests-on-display.sh "$@"
