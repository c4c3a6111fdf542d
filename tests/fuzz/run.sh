#!/bin/sh
# Runs every fuzz target of the fuzz build side by side for SECONDS each
# (default 600), each with its own corpus under build/fuzz/corpus/<name>
# started from tests/fuzz/seeds/<name>, and prints each run's last lines.
# Findings land in build/fuzz/findings/.
set -eu
SECONDS_EACH=${1:-600}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BIN="$ROOT/build/fuzz/tests/fuzz"
OUT="$ROOT/build/fuzz"
mkdir -p "$OUT/logs" "$OUT/findings"
pids=""
for exe in "$BIN"/fuzz_*; do
    name=$(basename "$exe" | sed 's/^fuzz_//')
    corpus="$OUT/corpus/$name"
    mkdir -p "$corpus"
    [ -d "$ROOT/tests/fuzz/seeds/$name" ] && cp -n "$ROOT/tests/fuzz/seeds/$name"/* "$corpus"/ 2>/dev/null || true
    "$exe" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
        -artifact_prefix="$OUT/findings/$name-" "$corpus" >"$OUT/logs/$name.log" 2>&1 &
    pids="$pids $!"
done
status=0
for p in $pids; do wait "$p" || status=1; done
for log in "$OUT"/logs/*.log; do
    echo "== $(basename "$log" .log)"
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)|ERROR|SUMMARY' "$log" || true
done
exit $status
