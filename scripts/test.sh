#!/usr/bin/env bash
# The README's test command, by its former name.
exec "$(dirname "$0")/../test" "$@"
