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
# Files found formatted before, by their contents, under this .clang-format and clang-format: a
# warm run looks again only at what changed.
known=build/format-checked
mkdir -p build
rules="$(clang-format --version) $(sha256sum <.clang-format)"
[ "$(head -n 1 "$known" 2>/dev/null)" = "$rules" ] || printf '%s\n' "$rules" >"$known"
mapfile -t sums < <(printf '%s\0' "${files[@]}" | xargs -0 -r sha256sum)
mapfile -t unseen < <(printf '%s\n' "${sums[@]}" |
    awk 'NR == FNR { if (FNR > 1) seen[$0] = 1; next } !($0 in seen) { sub(/^[0-9a-f]+  /, ""); print }' \
        "$known" -)
# Several files at once; each one that is off is named.
off=()
if [ ${#unseen[@]} -gt 0 ]; then
    mapfile -t off < <(printf '%s\0' "${unseen[@]}" | xargs -0 -r -P "$(nproc)" -n 4 sh -c '
        for file in "$@"; do
            clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || echo "$file"
        done' check-format | sort)
fi
# What is formatted now is what the next run knows.
printf '%s\n' "${sums[@]}" | awk -v off="$(printf '%s\n' "${off[@]}")" -v rules="$rules" '
    BEGIN { print rules; n = split(off, names, "\n"); for (i = 1; i <= n; ++i) bad[names[i]] = 1 }
    { path = $0; sub(/^[0-9a-f]+  /, "", path) }
    !(path in bad)' >"$known.new"
mv "$known.new" "$known"
if [ ${#off[@]} -gt 0 ]; then
    echo "${#off[@]} of ${#files[@]} files are not formatted; see the changes with clang-format --dry-run FILE, make them with clang-format -i FILE:"
    printf '  %s\n' "${off[@]}"
    exit 1
fi
echo "${#files[@]} files formatted as .clang-format says"
