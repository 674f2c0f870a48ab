#!/usr/bin/env bash
# Builds the release module twice, from this tree and from a copy of its tracked files in a
# folder of another name and depth, and compares the DLLs and debug files byte for byte. Also
# checks that the DLL the tests run against (build/bin) is that same DLL, and that the shipped
# DLL carries no debug section. ./test runs it after the default build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
copy=build/reproduce/another/folder/hiscore
log=build/reproduce/build.log
echo "building the release module in build/release and in $copy"
mkdir -p "$copy"
# The files of the commit and any change to them (less those deleted), as a clone would have them,
# with their times, so that the copy's build, like build/release's, builds again only what changed
# since the last run. Files that are no longer there go from the copy too.
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
        if [ -e "$file" ]; then printf '%s\0' "$file"; fi
    done >build/reproduce/files
xargs -0 cp --preserve=timestamps --parents -t "$copy" <build/reproduce/files
(cd "$copy" && find . -path ./build -prune -o \( -type f -o -type l \) -printf '%P\0') |
    sort -z | comm -z -23 - <(sort -z build/reproduce/files) |
    (cd "$copy" && xargs -0 -r rm -f)
jobs=$(nproc)
if ! { cmake --preset release && cmake --build --preset release --parallel "$jobs" &&
       (cd "$copy" && cmake --preset release && cmake --build --preset release --parallel "$jobs")
     } >"$log" 2>&1; then
    cat "$log"
    exit 1
fi
status=0
for file in hiscore.dll hiscore.dll.debug; do
    first=$(sha256sum <"build/release/bin/$file" | cut -d' ' -f1)
    second=$(sha256sum <"$copy/build/release/bin/$file" | cut -d' ' -f1)
    if [ "$first" = "$second" ]; then
        echo "$file: the same in both folders, sha256 $first"
    else
        echo "$file differs between $root and $copy: $first and $second"
        status=1
    fi
    if [ -f "build/bin/$file" ]; then
        if cmp -s "build/bin/$file" "build/release/bin/$file"; then
            echo "build/bin/$file, which the tests run against, is the release $file"
        else
            echo "build/bin/$file, which the tests run against, is not the release $file"
            status=1
        fi
    fi
done
if i686-w64-mingw32-objdump -h build/release/bin/hiscore.dll | grep -q '\.debug_'; then
    echo "the release hiscore.dll has debug sections"
    status=1
fi
exit $status
