#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build for a bounded time, all at once, each
# from its seed corpus. New inputs go to a scratch folder, so the seeds in
# the repository stay as they are.
#   fuzz/run.sh BUILD_DIR SECONDS          run; fails on any finding
set -euo pipefail
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tq-fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
artifacts="$build/fuzz-findings"
mkdir -p "$artifacts"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

pids=()
names=()
for binary in "$build"/fuzz/fuzz_*; do
  [ -x "$binary" ] || continue
  name=${binary##*/fuzz_}
  corpus="$here/corpus/$name"
  mkdir -p "$scratch/$name" "$corpus"
  "$binary" "$scratch/$name" "$corpus" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
    -max_len=8192 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
    >"$scratch/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
[ ${#pids[@]} -gt 0 ] || { echo "no fuzzers in $build/fuzz" >&2; exit 1; }

failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$name.log" | grep -o '[0-9]*$' || true)
    echo "fuzz $name: ok, ${runs:-?} inputs in ${seconds}s"
  else
    failed=1
    echo "fuzz $name: FAILED (inputs that fail are kept in $artifacts)" >&2
    tail -n 60 "$scratch/$name.log" >&2
  fi
done
[ "$failed" -eq 0 ] || exit 1
