#!/bin/sh
# make fuzz: the targets of tests/fuzz built with clang as libFuzzer binaries
# (ASan and UBSan in every library they link) in the folder build-fuzz, then
# each run for FUZZ_SECONDS seconds (60) on a scratch copy of its seeds and
# earlier findings, so that the corpus in git never grows by itself. The first
# target that crashes ends the run; its input stays in
# build-fuzz/fuzz-run/<target>/findings. The summary gives each target's rate
# in runs a second and names those below MIN_RATE: a short run of such a
# target (CI runs a few seconds each) tries too few inputs to guard anything.
#
# Environment: FUZZ_SECONDS, FUZZ_TARGETS (names such as "event_file cli_args";
# all by default), FUZZ_BUILD (the build folder), JOBS (build jobs, 2).
set -u
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${FUZZ_BUILD:-$SOURCE/build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}
JOBS=${JOBS:-2}
FUZZ_DIR=$SOURCE/tests/fuzz
MIN_RATE=1000

if ! command -v clang++ >/dev/null 2>&1; then
    echo "make fuzz: brak kompilatora clang++ - zainstaluj go (jako root: sh scripts/install-fuzz-deps.sh)" >&2
    exit 2
fi
probe=$(mktemp -d) || exit 2
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }\n' >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>"$probe/log"; then
    cat "$probe/log" >&2
    rm -rf "$probe"
    echo "make fuzz: clang++ nie ma biblioteki libFuzzer (-fsanitize=fuzzer) - zainstaluj ją (jako root: sh scripts/install-fuzz-deps.sh)" >&2
    exit 2
fi
rm -rf "$probe"

mkdir -p "$BUILD"
cmake -S "$SOURCE" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DZEGARNIK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    >"$BUILD/configure.log" 2>&1 || { cat "$BUILD/configure.log" >&2; exit 1; }
cmake --build "$BUILD" --target zegarnik_fuzzers -j "$JOBS" || exit 1

if [ -z "${FUZZ_TARGETS:-}" ]; then
    FUZZ_TARGETS=$(cd "$FUZZ_DIR" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$SOURCE/tests/lsan.supp:print_suppressions=0}
export QT_QPA_PLATFORM=offscreen
RUN=$BUILD/fuzz-run
mkdir -p "$RUN"
# The targets' temporary and session folders (cli_args makes a data folder
# for every input, and its device commands a lock) go to a memory file system
# where there is one: on ext4 every folder made and removed goes through the
# journal, which more than halves cli_args' rate. Removed at the end, with
# whatever a crashed target left in them.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch=$(mktemp -d /dev/shm/zegarnik-fuzz.XXXXXX) || exit 2
else
    scratch=$(mktemp -d "$RUN/scratch.XXXXXX") || exit 2
fi
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM HUP
mkdir -m 0700 "$scratch/tmp" "$scratch/runtime" || exit 2
export TMPDIR="$scratch/tmp" XDG_RUNTIME_DIR="$scratch/runtime"
SUMMARY=$RUN/summary.txt
printf '%-20s %8s %10s %8s %8s %s\n' target seconds runs runs/s corpus result >"$SUMMARY"
failed=""
slow=""
for name in $FUZZ_TARGETS; do
    binary=$BUILD/tests/fuzz/fuzz_$name
    if [ ! -x "$binary" ]; then
        echo "make fuzz: nie ma celu $name" >&2
        exit 2
    fi
    work=$RUN/$name
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/findings"
    cp "$FUZZ_DIR/corpus/$name"/* "$work/corpus/"
    if [ -d "$FUZZ_DIR/regressions/$name" ]; then
        cp "$FUZZ_DIR/regressions/$name"/* "$work/corpus/" 2>/dev/null
    fi
    # A target's own libFuzzer options, "name = value" lines of fuzz_<name>.options.
    options=""
    if [ -f "$FUZZ_DIR/fuzz_$name.options" ]; then
        options=$(sed -n 's/^\([a-z_]*\) *= *\([^ ]*\) *$/-\1=\2/p' "$FUZZ_DIR/fuzz_$name.options")
    fi
    echo "== $name: $SECONDS_EACH s $options"
    started=$(date +%s%N)
    # $options unquoted: one word an option.
    (cd "$work" && "$binary" -max_total_time="$SECONDS_EACH" -timeout=30 -print_final_stats=1 $options \
        -artifact_prefix="$work/findings/" "$work/corpus") >"$work/log" 2>&1
    status=$?
    took_ms=$(( ($(date +%s%N) - started) / 1000000 ))
    took=$(( (took_ms + 500) / 1000 ))
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
    # Over the whole run, start-up and the reading of the corpus included.
    rate=$(( ${runs:-0} * 1000 / (took_ms + 1) ))
    if [ "$rate" -lt "$MIN_RATE" ]; then
        slow="$slow $name"
    fi
    units=$(ls "$work/corpus" | wc -l)
    if [ "$status" -eq 0 ]; then
        result=ok
    else
        result="BŁĄD ($status): $(ls "$work/findings" | tr '\n' ' ')"
    fi
    printf '%-20s %8s %10s %8s %8s %s\n' "$name" "$took" "${runs:-?}" "$rate" "$units" "$result" | tee -a "$SUMMARY"
    if [ "$status" -ne 0 ]; then
        grep -E -A 30 'ERROR: |runtime error|check failed|deadly signal|timeout' "$work/log" | head -n 60 >&2
        failed=$name
        break
    fi
done

echo
cat "$SUMMARY"
if [ -n "$slow" ]; then
    echo "make fuzz: poniżej $MIN_RATE wejść na sekundę:$slow" >&2
fi
if [ -n "$failed" ]; then
    echo "make fuzz: cel $failed znalazł błąd; dziennik: $RUN/$failed/log" >&2
    exit 1
fi
