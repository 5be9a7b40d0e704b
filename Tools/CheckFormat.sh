#!/usr/bin/env bash
# Refuses C++ files that .clang-format would change. Checks the files changed since the given commit (default:
# the last commit that changed .clang-format, when the whole tree was formatted) and those not yet committed.
# Usage: Tools/CheckFormat.sh [base-commit]
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-$(git log -1 --format=%H -- .clang-format)}
mapfile -t files < <({ git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h' '*.c';
                       git ls-files --others --exclude-standard -- '*.cpp' '*.h' '*.c'; } | sort -u)
[ ${#files[@]} -gt 0 ] || exit 0
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/vexil-format.$$; then
  grep -E '^[^ ].*: error:' /tmp/vexil-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  rm -f /tmp/vexil-format.$$
  echo "Run: clang-format -i <files>" >&2
  exit 1
fi
rm -f /tmp/vexil-format.$$
