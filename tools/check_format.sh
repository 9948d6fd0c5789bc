#!/bin/sh
# Fails when a tracked C++ file differs from what clang-format makes of it with the repo's
# .clang-format. Fix a failure with: clang-format -i FILE
# Usage: tools/check_format.sh   (from anywhere inside the repository)
set -eu
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
# The tree is formatted with clang-format 14 (scripts/install-deps); another version may differ.
format=clang-format-14
command -v "$format" >/dev/null || format=clang-format
command -v "$format" >/dev/null || { echo "check_format: clang-format is not installed" >&2; exit 2; }
files=$(git ls-files -- '*.h' '*.hpp' '*.cpp' '*.cc')
[ -n "$files" ] || exit 0
# shellcheck disable=SC2086  # the tracked paths have no spaces; one argument each
if "$format" --dry-run --Werror $files; then
    echo "check_format: $(echo "$files" | wc -l) files formatted"
else
    echo "check_format: files above differ from .clang-format; run clang-format -i on them" >&2
    exit 1
fi
