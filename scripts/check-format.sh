#!/usr/bin/env bash
# Every C++ file of the tree against .clang-format; names the files that are off.
set -uo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
off=()
for file in "${files[@]}"; do
    clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || off+=("$file")
done
if [ ${#off[@]} -gt 0 ]; then
    echo "${#off[@]} of ${#files[@]} files are not formatted; see the changes with clang-format --dry-run FILE, make them with clang-format -i FILE:"
    printf '  %s\n' "${off[@]}"
    exit 1
fi
echo "${#files[@]} files formatted as .clang-format says"
