#!/usr/bin/env bash
# The includes against the layer tables of docs/architecture.md: a file under a folder of a table
# includes only its own folder and the folders (or single files) that its row's last column names
# in backquotes; a row whose column names none includes only its own folder. Then no two units (a
# header and its source, by name) include each other, through any number of others. Names each
# include that breaks a rule and each circle.
#   scripts/check-layers.sh              the tree's files (git's list, or every file outside build/)
#   scripts/check-layers.sh --graph      also prints every unit's includes of other units
set -uo pipefail
cd "$(dirname "$0")/.."
graph=0
[ "${1:-}" = --graph ] && graph=1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
fi

# The tables' rows: "| name | `folder/` | what | may include |", read from every table of the
# document whose second column is a folder in backquotes.
rules=$(awk -F'|' '
    NF >= 6 && $3 ~ /^ *`[^`]+\/` *$/ {
        folder = $3; gsub(/[ `]/, "", folder)
        allowed = ""
        rest = $(NF - 1)
        while (match(rest, /`[^`]+`/)) {
            allowed = allowed " " substr(rest, RSTART + 1, RLENGTH - 2)
            rest = substr(rest, RSTART + RLENGTH)
        }
        print folder allowed
    }' docs/architecture.md)
if [ -z "$rules" ]; then
    echo "docs/architecture.md has no layer table (rows of | name | \`folder/\` | what | may include |)"
    exit 1
fi

printf '%s\n' "${files[@]}" | xargs grep -H '^#include "' 2>/dev/null |
    sed 's/:#include "\([^"]*\)".*/ \1/' |
    awk -v rules="$rules" -v graph=$graph '
    function unit(path) { sub(/\.(h|cpp)$/, "", path); return path }
    # The longest folder of the tables that holds the path, or "" for none.
    function layer(path,    best, f) {
        best = ""
        for (f in allowed)
            if (index(path, f) == 1 && length(f) > length(best)) best = f
        return best
    }
    function visit(u,    i, v) {
        index_of[u] = low[u] = ++counter
        stack[++depth] = u
        on_stack[u] = 1
        for (i = 1; i <= out_count[u]; i++) {
            v = out[u, i]
            if (!(v in index_of)) {
                visit(v)
                if (low[v] < low[u]) low[u] = low[v]
            } else if (on_stack[v] && index_of[v] < low[u]) low[u] = index_of[v]
        }
        if (low[u] == index_of[u]) {
            members = ""
            count = 0
            do {
                v = stack[depth--]
                on_stack[v] = 0
                members = v (members == "" ? "" : ", ") members
                count++
            } while (v != u)
            if (count > 1) {
                print "units that include each other: " members
                circles++
            }
        }
    }
    BEGIN {
        n = split(rules, lines, "\n")
        for (i = 1; i <= n; i++) {
            m = split(lines[i], words, " ")
            allowed[words[1]] = ""
            for (j = 2; j <= m; j++) allowed[words[1]] = allowed[words[1]] " " words[j]
        }
    }
    {
        file = $1
        included = $2
        from = layer(file)
        if (from != "" && index(included, from) != 1) {
            ok = 0
            m = split(allowed[from], may, " ")
            for (j = 1; j <= m; j++)
                if (index(included, may[j]) == 1) ok = 1
            if (!ok) {
                print file " includes " included ", which the row of " from " does not name"
                broken++
            }
        }
        a = unit(file)
        b = unit(included)
        if (a != b && !((a, b) in edge)) {
            edge[a, b] = 1
            out[a, ++out_count[a]] = b
            units[a] = units[b] = 1
            if (graph) print a " -> " b
        }
    }
    END {
        for (u in units)
            if (!(u in index_of)) visit(u)
        if (broken || circles) {
            printf "%d includes break the layer tables of docs/architecture.md, %d circles of units\n", broken, circles
            exit 1
        }
        print "every include keeps the layer tables of docs/architecture.md; no units include each other"
    }'
