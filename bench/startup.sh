#!/usr/bin/env bash
# Start-up bench: the program against a bare QMainWindow with a menu bar,
# both started in turn under one Xvfb server (the one first in one pair, the
# other first in the next), each ending once its main window is shown and
# idle (SOLBECK_BENCH_STARTUP=1 also skips the splash). Two data stores:
# empty, and 10,000 estimates in this year's index (the estimate list is the
# start page). Prints, per store, the median wall time, CPU time (user +
# system, all threads), peak memory and minor page faults (a fresh page
# touched: on some virtual machines the dearest thing start-up does) of each,
# and the medians of their ratios pair by pair.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]      (defaults: build, 9)
#
# One run of either program alone, to pair with another tool:
#   bench/startup.sh BUILD_DIR --one program|bare empty|10000
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
runs="${2:-9}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A home of its own per store: the personal folder lies in its Documents.
make_store() {   # name rows
    local home="$work/$1"
    mkdir -p "$home/.config" "$home/Documents"
    # A runtime folder of its own: the program allows one running copy per
    # user, and another copy started on this machine must not end a run early.
    mkdir -p -m 700 "$home/run"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$build/bench/startup_store" "$home/Documents" "$2" >/dev/null
}

# Prints "wall user system peak-KiB minor-faults" of one run. The times come
# from the kernel's own account of the child in microseconds (GNU time
# prints them in 10 ms steps, too coarse for runs of 0.1 to 0.3 s).
run_one() {   # program|bare store
    local exe="$build/solbeck"
    [ "$1" = bare ] && exe="$build/bench/startup_bare"
    HOME="$work/$2" XDG_CONFIG_HOME="$work/$2/.config" XDG_RUNTIME_DIR="$work/$2/run" SOLBECK_BENCH_STARTUP=1 \
        python3 -c '
import os, subprocess, sys, time
t = time.monotonic()
p = subprocess.Popen([sys.argv[1]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
_, _, r = os.wait4(p.pid, 0)
print("%.4f %.4f %.4f %d %d" % (time.monotonic() - t, r.ru_utime, r.ru_stime, r.ru_maxrss, r.ru_minflt))
' "$exe"
}

make_store empty 0
make_store 10000 10000

if [ "${2:-}" = --one ]; then
    exec xvfb-run -a -s '-screen 0 1600x1000x24' bash -c "$(declare -f run_one); work='$work' build='$build' run_one $3 $4"
fi

export work build runs
xvfb-run -a -s '-screen 0 1600x1000x24' bash -c '
    '"$(declare -f run_one)"'
    median() { sort -g | awk "{a[NR]=\$1} END {print a[int((NR+1)/2)]}"; }
    for store in empty 10000; do
        run_one program "$store" >/dev/null; run_one bare "$store" >/dev/null   # warm-up
        : >"$work/program.$store"; : >"$work/bare.$store"; : >"$work/ratio.$store"
        # In turn, the program first in one pair and the bare window first
        # in the next: whichever starts second finds the libraries and fonts
        # as the first left them in memory.
        for i in $(seq "$runs"); do
            if [ $((i % 2)) -eq 1 ]; then
                p=$(run_one program "$store"); b=$(run_one bare "$store")
            else
                b=$(run_one bare "$store"); p=$(run_one program "$store")
            fi
            echo "$p" >>"$work/program.$store"; echo "$b" >>"$work/bare.$store"
            # The ratios of the pair: wall, CPU, memory, faults.
            echo "$p $b" | awk "{print \$1/\$6, (\$2+\$3)/(\$7+\$8), \$4/\$9, \$5/\$10}" >>"$work/ratio.$store"
        done
        for who in program bare; do
            f="$work/$who.$store"
            wall=$(awk "{print \$1}" "$f" | median)
            cpu=$(awk "{print \$2 + \$3}" "$f" | median)
            rss=$(awk "{print \$4}" "$f" | median)
            faults=$(awk "{print \$5}" "$f" | median)
            echo "$who $wall $cpu $rss $faults" >>"$work/summary.$store"
        done
        read -r _ pw pc pr pf < <(sed -n 1p "$work/summary.$store")
        read -r _ bw bc br bf < <(sed -n 2p "$work/summary.$store")
        f="$work/ratio.$store"
        printf "store %-6s program: wall %.4f s, CPU %.4f s, peak %d KiB, %d faults | bare window: wall %.4f s, CPU %.4f s, peak %d KiB, %d faults | ratio wall %.2f, CPU %.2f, memory %.2f, faults %.2f\n" \
            "$store" "$pw" "$pc" "$pr" "$pf" "$bw" "$bc" "$br" "$bf" \
            "$(awk "{print \$1}" "$f" | median)" "$(awk "{print \$2}" "$f" | median)" \
            "$(awk "{print \$3}" "$f" | median)" "$(awk "{print \$4}" "$f" | median)"
    done
'
