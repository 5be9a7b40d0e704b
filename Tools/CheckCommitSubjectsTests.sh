#!/usr/bin/env bash
# The commit subject check's test (CTest: Tools.CheckCommitSubjects), on a scratch repository: each case is a
# history after the base and whether the check passes it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
git init -q -b main .
git config user.email test@example.invalid
git config user.name Test
mkdir Tools
cp "$root/Tools/CheckCommitSubjects.sh" Tools/
commit() { git commit -q --allow-empty -m "$1"; }
long72=$(printf 'x%.0s' $(seq 1 72))
# History before the base is not checked: a long subject there passes.
commit "$long72 and more, before the rule"
git rev-parse HEAD >Tools/CommitSubjects.base
failures=0
expect() {  # expect <pass|fail> <what> [text the output must hold]
  local want=$1 what=$2 text=${3:-}
  local out status=0
  out=$(Tools/CheckCommitSubjects.sh "$scratch" 2>&1) || status=$?
  if { [ "$want" = pass ] && [ $status -ne 0 ]; } || { [ "$want" = fail ] && [ $status -eq 0 ]; } ||
     { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAILED: $what (status $status): $out"
    failures=$((failures + 1))
  fi
}
# A subject of exactly 72 characters passes, and so does one of 72 letters some of them outside ASCII.
commit "$long72"
commit "Café: $(printf 'é%.0s' $(seq 1 66))"
expect pass "72 characters, in ASCII and in UTF-8"
# One character more fails, naming the commit.
commit "${long72}y"
expect fail "a 73-character subject" "73 characters (at most 72): ${long72}y"
# A base the clone does not have: the check reads every commit it has, and says so.
echo 0123456789abcdef0123456789abcdef01234567 >Tools/CommitSubjects.base
expect fail "a base missing from the history" "is not in this clone's history"
if [ $failures -ne 0 ]; then
  exit 1
fi
echo "CheckCommitSubjects: every case as expected"
