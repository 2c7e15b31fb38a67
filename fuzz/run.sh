#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds over the given number of processes,
# growing a working corpus in build-fuzz/ from the seeds in fuzz/corpus/. A crash or a broken
# invariant is saved under build-fuzz/artifacts/TARGET/; copy it to fuzz/regressions/TARGET/ so
# the test suite replays it from then on.
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS [PROCESSES] [TARGET...]}
processes=${2:-$(nproc)}
shift $(( $# >= 2 ? 2 : 1 ))
cd "$(dirname "$0")/.."
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for binary in build-fuzz/fuzz_*; do [ -x "$binary" ] && targets+=("${binary#build-fuzz/fuzz_}"); done
fi

status=0
for target in "${targets[@]}"; do
    binary=build-fuzz/fuzz_$target
    [ -x "$binary" ] || { echo "fuzz: no target $target (build it with make fuzz)" >&2; exit 2; }
    work=build-fuzz/corpus/$target
    artifacts=build-fuzz/artifacts/$target
    mkdir -p "$work" "$artifacts"
    log=build-fuzz/$target.log
    echo "fuzz: $target for ${seconds}s on $processes processes"
    # -fork keeps going after a finding, so one run reports every distinct fault.
    "$binary" -fork="$processes" -ignore_crashes=1 -max_total_time="$seconds" -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/" "$work" fuzz/corpus/"$target" > "$log" 2>&1 || true
    summary=$(grep -E '^#[0-9]+: cov:' "$log" | tail -1 || true)
    found=$(find "$artifacts" -type f | wc -l)
    echo "fuzz: $target: ${summary:-no statistics (see $log)}"
    echo "fuzz: $target: $found finding(s) in $artifacts"
    [ "$found" -eq 0 ] || status=1
done
exit $status
