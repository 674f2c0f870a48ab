#!/usr/bin/env bash
# Every C++ file of the tree against .clang-format, the new ones not yet added too; names the
# files that are off.
set -uo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # What a commit of the tree would hold: tracked files and new ones not ignored, less those
    # deleted.
    mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' |
        sort -u | while IFS= read -r file; do [ -f "$file" ] && echo "$file"; done)
else
    mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
# Several files at once; each one that is off is named.
mapfile -t off < <(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 4 sh -c '
    for file in "$@"; do
        clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || echo "$file"
    done' check-format | sort)
if [ ${#off[@]} -gt 0 ]; then
    echo "${#off[@]} of ${#files[@]} files are not formatted; see the changes with clang-format --dry-run FILE, make them with clang-format -i FILE:"
    printf '  %s\n' "${off[@]}"
    exit 1
fi
echo "${#files[@]} files formatted as .clang-format says"
