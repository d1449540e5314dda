#!/usr/bin/env bash
# The client's per-request cost against the local school back-end next to curl: N requests each,
# medians and their ratio, in one run. Uses a fresh back-end data folder, removed afterwards.
#   bench/request.sh [build-folder] [N]      (default: build/default, 50 requests)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build/default}" && pwd)
n=${2:-50}

backend=$build/tools/school-backend/school-backend
bench=$build/bench/request/bench_request
for program in "$backend" "$bench"; do
  [ -x "$program" ] || { echo "missing $program: build it first (targets school-backend, bench_request)" >&2; exit 1; }
done

tmp=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

"$backend" --port 0 --data-dir "$tmp/data" --seed "$here/../tools/school-backend/seed.json" \
  >"$tmp/out" 2>"$tmp/log" &
server=$!
for _ in $(seq 1 600); do
  grep -q '^ca-file ' "$tmp/out" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || { cat "$tmp/log" >&2; exit 1; }
  sleep 0.1
done
grep -q '^ca-file ' "$tmp/out" || { echo "the back-end did not start" >&2; exit 1; }

BRENVALE_BASE_URL=$(sed -n 's/^base-url //p' "$tmp/out") \
BRENVALE_CA_FILE=$(sed -n 's/^ca-file //p' "$tmp/out") \
BRENVALE_DATA_DIR="$tmp/prefs" \
  "$bench" "$n"
