#!/usr/bin/env bash
# Runs one libFuzzer harness of tests/fuzz for a while, with AddressSanitizer and
# UndefinedBehaviorSanitizer, over its seed corpus and dictionary.
#
#   scripts/fuzz.sh list             the targets
#   scripts/fuzz.sh TARGET SECONDS   build build-fuzz/ with clang if needed, then fuzz
#
# Inputs the fuzzer adds while it runs go to build-fuzz/corpus/TARGET (not kept
# in the repository); inputs that crash or break a property are kept under
# tests/fuzz/crashes/TARGET/, where the ordinary test suite replays them.
# Extra arguments after SECONDS go to the fuzzer (e.g. -jobs=2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fuzz=$root/tests/fuzz
build=${KANTOREL_FUZZ_BUILD_DIR:-$root/build-fuzz}

targets() {
  for f in "$fuzz"/harness/*.cpp; do basename "$f" .cpp; done
}

usage() {
  echo "usage: scripts/fuzz.sh list | TARGET SECONDS [fuzzer options]" >&2
  exit 2
}

[ $# -ge 1 ] || usage
if [ "$1" = list ]; then
  targets
  exit 0
fi
[ $# -ge 2 ] || usage
target=$1
seconds=$2
shift 2
[ -f "$fuzz/harness/$target.cpp" ] || { echo "no harness named '$target' (scripts/fuzz.sh list)" >&2; exit 2; }
[[ $seconds =~ ^[0-9]+$ ]] || usage

if [ ! -f "$build/build.ninja" ]; then
  command -v clang++ >/dev/null || { echo "fuzzing needs clang and libFuzzer (see README.md)" >&2; exit 1; }
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DKANTOREL_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" \
    -DKANTOREL_BUILD_TESTS=OFF -DKANTOREL_BUILD_BENCH=OFF
fi
nice -n 10 ninja -C "$build" -j "${KANTOREL_FUZZ_JOBS:-2}" "fuzz_$target"

work=$build/corpus/$target
crashes=$fuzz/crashes/$target
mkdir -p "$work" "$crashes"
# A property a harness checks ends the run like a crash; leaks count as faults.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:allocator_may_return_null=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$fuzz/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
# The harnesses write their documents into a temporary folder; in memory, the
# store's syncs cost nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
cd "$build"
exec nice -n 10 "$build/fuzz/fuzz_$target" "$work" "$fuzz/corpus/$target" \
  -dict="$fuzz/dict/$target.dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -artifact_prefix="$crashes/" -print_final_stats=1 "$@"
