#!/usr/bin/env bash
# Refuses a commit subject longer than 72 characters, so that `git log --oneline` reads one line a commit. Checks
# every commit after the one named in Tools/CommitSubjects.base (the rule holds from there on; the history before
# it is kept as it is), merges included. Prints each offending commit as "<hash>: <length> characters: <subject>"
# and exits 1. A clone too shallow to reach the base checks only the commits it has after the graft, and says so.
# Usage: Tools/CheckCommitSubjects.sh [<repository folder>] (default: this tree).
set -euo pipefail
tree=${1:-$(cd "$(dirname "$0")/.." && pwd)}
limit=72
base_file="$tree/Tools/CommitSubjects.base"
if [ ! -f "$base_file" ]; then
  echo "CheckCommitSubjects: no $base_file" >&2
  exit 1
fi
base=$(tr -d '[:space:]' <"$base_file")
cd "$tree"
if git cat-file -e "$base^{commit}" 2>/dev/null; then
  range="$base..HEAD"
else
  echo "CheckCommitSubjects: the base $base is not in this clone's history; checking the commits it has"
  range=HEAD
fi
failed=0
while IFS= read -r line; do
  hash=${line%% *}
  subject=${line#* }
  # Characters, not bytes: a subject may hold letters outside ASCII.
  length=$(printf '%s' "$subject" | LC_ALL=C.UTF-8 wc -m)
  if [ "$length" -gt "$limit" ]; then
    echo "$hash: $length characters (at most $limit): $subject"
    failed=1
  fi
done < <(git log --format='%h %s' "$range")
exit "$failed"
