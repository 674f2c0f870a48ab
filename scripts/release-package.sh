#!/usr/bin/env bash
# Makes the release package in build/package/: the module, its debug file, the text for authors,
# the list of changes, the licence and SHA256SUMS, in a folder and in a tarball named for the
# project's version, whose bytes depend on the files alone.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
trap_interrupts
# An interrupted run leaves no package: a half-written one would pass for a whole one.
interrupt_cleanup() {
    rm -rf build/package
    echo "    (no package is left in build/package)"
}
install_packages "${build_packages[@]}"
run_phase "configuring the release build (CMake, preset release, build/release)" \
    "$logs/configure-release.log" cmake --preset release
run_phase "building the release module: hiscore.dll and hiscore.dll.debug" \
    "$logs/build-release.log" cmake --build --preset release --parallel "$(nproc)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
name=hiscore-$version
package=build/package/$name
say "making the package in $package/"
rm -rf build/package
mkdir -p "$package"
cp build/release/bin/hiscore.dll build/release/bin/hiscore.dll.debug "$package/"
# The texts are for Windows users: lines end in CR LF.
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }
crlf docs/for-authors.txt "$package/README.txt"
crlf CHANGELOG.md "$package/CHANGELOG.md"
crlf LICENSE "$package/LICENSE"
(cd "$package" && sha256sum hiscore.dll hiscore.dll.debug README.txt CHANGELOG.md LICENSE >SHA256SUMS)
tar --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner --mode=u+rw,go=rX \
    -C build/package -cf - "$name" |
    gzip -n >"build/package/$name.tar.gz"
cat "$package/SHA256SUMS"
echo "package: $package/ and build/package/$name.tar.gz"
