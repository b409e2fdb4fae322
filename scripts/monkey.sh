#!/bin/sh
# Runs cvmonkey from BUILD for SECONDS with each SEED, side by side, each on
# its own Xvfb and its own copy of BUILD/demo. Exit status 1 when any run
# did not end cleanly; its log names the last actions.
#   sh scripts/monkey.sh BUILD SECONDS SEED...
set -u
build=$1; seconds=$2; shift 2
here=$(cd "$(dirname "$0")/.." && pwd)
out="$build/monkey"
mkdir -p "$out"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$here/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
pids=""
for seed in "$@"; do
    (
        work=$(mktemp -d)
        cp -r "$build/demo" "$work/dir"
        mkdir -m 700 "$work/run"
        exec 3>"$work/display"
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        xpid=$!
        n=""
        for _ in $(seq 50); do n=$(cat "$work/display"); [ -n "$n" ] && break; sleep 0.1; done
        DISPLAY=":$n" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb \
            "$build/tools/cvmonkey" --seed "$seed" --seconds "$seconds" --dir "$work/dir" \
            --log "$out/seed-$seed.actions" >"$out/seed-$seed.log" 2>&1
        rc=$?
        kill "$xpid" 2>/dev/null
        echo "seed $seed: exit $rc" >>"$out/seed-$seed.log"
        rm -rf "$work"
        exit $rc
    ) &
    pids="$pids $!"
done
fail=0
for p in $pids; do wait "$p" || fail=1; done
for seed in "$@"; do tail -n 2 "$out/seed-$seed.log"; done
exit $fail
