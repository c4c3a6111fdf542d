#!/bin/sh
# Runs every fuzz target of the fuzz build side by side for SECONDS each
# (default 600), each with its own corpus under build/fuzz/corpus/<name>
# started from tests/fuzz/seeds/<name>, and prints each run's figures and
# any crash report.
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
    # The fuzzer's own lines only: its final figures, a sanitizer or libFuzzer
    # report header and summary, and where a crashing input was written. The
    # game's own log lines (bad input is logged, by design) are left out.
    grep -E '^(Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb)|^==[0-9]+== ?(ERROR|WARNING): |^SUMMARY: |: runtime error: |Test unit written to' "$log" || true
done
exit $status
