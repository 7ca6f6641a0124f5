#!/usr/bin/env bash
# One target's short pass: TARGET SEEDS FINDINGS SECONDS. Runs on a scratch copy of the seeds (the
# seeds stay as mkdata wrote them); a crash, overrun, hang or oversized allocation fails the pass and
# its input is kept in FINDINGS.
set -euo pipefail
target=$1 seeds=$2 findings=$3 seconds=$4
[ -d "$seeds" ] && [ -n "$(ls -A "$seeds")" ] || { echo "no seeds in $seeds (mkdata --fuzz-seeds)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The targets' scratch folders go with the work folder (the fuzzer ends without running exit hooks).
mkdir -p "$work/tmp" "$work/corpus"
export TMPDIR="$work/tmp"
mkdir -p "$findings"
"$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -malloc_limit_mb=256 \
  -artifact_prefix="$findings/" -print_final_stats=1 "$work/corpus" "$seeds" 2>&1 | tail -n 25
