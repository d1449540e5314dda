#!/usr/bin/env bash
# Start-up to first frame and peak memory: the runner (with whatever data/app.so the build has)
# against a bare Qt Quick window, each run N times under Xvfb; prints medians and the ratios.
#   bench/startup.sh [build-folder] [runs]      (default: build/default, 10 runs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build/default}" && pwd)
runs=${2:-10}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" "$0" "$build" "$runs"
fi

runner=$build/runtime/brenvaleschool
bare=$build/bench/bench_bare_window
for program in "$runner" "$bare"; do
  [ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 1; }
done
[ -f "$build/runtime/data/app.so" ] || echo "note: no data/app.so; the runner will exit at once" >&2

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One run: prints "<ms to first frame> <peak RSS in kB>".
measure() {
  local program=$1 start frame
  start=$(date +%s%N)
  HOME="$tmp/home" BRENVALE_BENCH_FIRST_FRAME=1 BRENVALE_BENCH_EXIT_AFTER_FIRST_FRAME=1 \
    /usr/bin/time -f "%M" -o "$tmp/rss" "$program" 2>"$tmp/err" >/dev/null || true
  frame=$(sed -n 's/.*first frame at \([0-9]*\) us.*/\1/p' "$tmp/err" | head -n1)
  if [ -z "$frame" ]; then
    echo "no first frame from $program:" >&2
    cat "$tmp/err" >&2
    exit 1
  fi
  echo "$(( (frame - start / 1000) / 1000 )) $(tail -n1 "$tmp/rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

mkdir -p "$tmp/home"
for name in runner bare; do
  program=$runner
  [ "$name" = bare ] && program=$bare
  : >"$tmp/$name"
  for _ in $(seq "$runs"); do measure "$program" >>"$tmp/$name"; done
done

r_ms=$(cut -d' ' -f1 "$tmp/runner" | median); b_ms=$(cut -d' ' -f1 "$tmp/bare" | median)
r_kb=$(cut -d' ' -f2 "$tmp/runner" | median); b_kb=$(cut -d' ' -f2 "$tmp/bare" | median)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

printf "%-26s %12s %12s %8s\n" "median of $runs runs" "runner" "bare window" "ratio"
printf "%-26s %12s %12s %8s\n" "start to first frame (ms)" "$r_ms" "$b_ms" "$(ratio "$r_ms" "$b_ms")"
printf "%-26s %12s %12s %8s\n" "peak RSS (kB)" "$r_kb" "$b_kb" "$(ratio "$r_kb" "$b_kb")"
