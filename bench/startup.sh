#!/usr/bin/env bash
# Start-up to first frame and peak memory: the runner (with whatever data/app.so the build has)
# against a bare Qt Quick window, each run N times under Xvfb; prints medians and the ratios,
# then the runner's start-up breakdown: the median time of each step (from the time stamps of
# the logging category "brenvale.startup") since the process began, and since the step before.
#   bench/startup.sh [build-folder] [runs]      (default: build/default, 10 runs)
# BENCH_CPUS (say "0,1") pins both programs to those cores, so that the two meet the same
# machine whatever else runs on it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build/default}" && pwd)
runs=${2:-10}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" "$0" "$build" "$runs"
fi

pin=()
[ -n "${BENCH_CPUS:-}" ] && pin=(taskset -c "$BENCH_CPUS")

runner=$build/runtime/brenvaleschool
bare=$build/bench/bench_bare_window
for program in "$runner" "$bare"; do
  [ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 1; }
done
[ -f "$build/runtime/data/app.so" ] || echo "note: no data/app.so; the runner will exit at once" >&2

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The time stamps of one run's steps (each step's first, since START in ns), and FRAME (in us)
# under LABEL, in order, into $tmp/steps.<run>.
keep_steps() {
  local run=$1 start=$2 frame=$3 label=$4
  sed -n 's/^brenvale\.startup: \(.*\) at \([0-9]*\) us$/\1\t\2/p' "$tmp/err" |
    awk -F'\t' -v s="$(( start / 1000 ))" -v f="$frame" -v label="$label" '
      $1 != "engine: frame drawn" && !seen[$1]++ { printf "%s\t%.1f\n", $1, ($2 - s) / 1000 }
      END { printf "%s\t%.1f\n", label, (f - s) / 1000 }' | sort -t"$(printf '\t')" -k2 -g >"$tmp/steps.$run"
}

# One run: prints "<ms to first frame> <peak RSS in kB>"; the runner's time stamps, as
# "<step>\t<ms since start>", go to $tmp/steps.<run>.
measure() {
  local program=$1 run=$2 start frame
  start=$(date +%s%N)
  HOME="$tmp/home" BRENVALE_BENCH_FIRST_FRAME=1 BRENVALE_BENCH_EXIT_AFTER_FIRST_FRAME=1 \
    QT_LOGGING_RULES="brenvale.startup.debug=true" QT_MESSAGE_PATTERN="%{category}: %{message}" \
    /usr/bin/time -f "%M" -o "$tmp/rss" "${pin[@]}" "$program" 2>"$tmp/err" >/dev/null || true
  frame=$(sed -n 's/.*first frame at \([0-9]*\) us.*/\1/p' "$tmp/err" | head -n1)
  if [ -z "$frame" ]; then
    echo "no first frame from $program:" >&2
    cat "$tmp/err" >&2
    exit 1
  fi
  keep_steps "$run" "$start" "$frame" "first frame"
  echo "$(( (frame - start / 1000) / 1000 )) $(tail -n1 "$tmp/rss")"
}

# One run of the runner until its window shows the start screen: the first frame drawn after
# the root view was made. Prints "<ms to that frame> <peak RSS in kB then>" and keeps its time
# stamps in $tmp/steps.<run>.
measure_screen() {
  local run=$1 start pid at frame hwm
  start=$(date +%s%N)
  HOME="$tmp/home" QT_LOGGING_RULES="brenvale.startup.debug=true" QT_MESSAGE_PATTERN="%{category}: %{message}" \
    "${pin[@]}" "$runner" 2>"$tmp/err" >/dev/null &
  pid=$!
  frame=
  for _ in $(seq 600); do
    frame=$(awk '/app: 10 root view made/ { r = 1 } r && /engine: frame drawn at/ { print $(NF - 1); exit }' "$tmp/err")
    [ -n "$frame" ] && break
    sleep 0.02
  done
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -z "$frame" ]; then
    echo "the runner drew no frame after its root view:" >&2
    cat "$tmp/err" >&2
    exit 1
  fi
  keep_steps "$run" "$start" "$frame" "start screen drawn"
  echo "$(( (frame - start / 1000) / 1000 )) ${hwm:-0}"
}

median_real() { sort -g | awk '{ v[NR] = $1 } END { if (!NR) print "-"; else if (NR % 2) printf "%.1f", v[(NR + 1) / 2]; else printf "%.1f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

mkdir -p "$tmp/home"
# The two programs take turns, so that a change in the machine's load touches both alike.
for name in runner bare screen; do : >"$tmp/$name"; done
for run in $(seq "$runs"); do
  measure "$runner" "first.$run" >>"$tmp/runner"
  measure "$bare" "bare.$run" >>"$tmp/bare"
  measure_screen "$run" >>"$tmp/screen"
done

r_ms=$(cut -d' ' -f1 "$tmp/runner" | median); b_ms=$(cut -d' ' -f1 "$tmp/bare" | median)
r_kb=$(cut -d' ' -f2 "$tmp/runner" | median); b_kb=$(cut -d' ' -f2 "$tmp/bare" | median)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

printf "%-26s %12s %12s %8s\n" "median of $runs runs" "runner" "bare window" "ratio"
printf "%-26s %12s %12s %8s\n" "start to first frame (ms)" "$r_ms" "$b_ms" "$(ratio "$r_ms" "$b_ms")"
printf "%-26s %12s %12s %8s\n" "peak RSS (kB)" "$r_kb" "$b_kb" "$(ratio "$r_kb" "$b_kb")"
# The runner's first frame comes before its root view (the window is shown on it); the start
# screen is drawn in a later one.
s_ms=$(cut -d' ' -f1 "$tmp/screen" | median); s_kb=$(cut -d' ' -f2 "$tmp/screen" | median)
printf "%-26s %12s %12s %8s\n" "start to start screen (ms)" "$s_ms" "$b_ms" "$(ratio "$s_ms" "$b_ms")"
printf "%-26s %12s %12s %8s\n" "peak RSS then (kB)" "$s_kb" "$b_kb" "$(ratio "$s_kb" "$b_kb")"

# The breakdown, from the runs to the start screen: steps in the time order of the first run,
# each with the median of its time since the start and the median of its time since the event
# before it in the same run (the worker's events interleave with the UI thread's).
echo
printf "%-34s %10s %10s\n" "runner start-up (median ms)" "at" "step took"
cut -f1 "$tmp/steps.1" | while IFS= read -r step; do
  at=$(for run in $(seq "$runs"); do awk -F'\t' -v k="$step" '$1 == k { print $2 }' "$tmp/steps.$run"; done | median_real)
  took=$(for run in $(seq "$runs"); do
    awk -F'\t' -v k="$step" '$1 == k { if (NR > 1) print $2 - prev; else print $2; exit } { prev = $2 }' "$tmp/steps.$run"
  done | median_real)
  printf "%-34s %10s %10s\n" "$step" "$at" "$took"
done
