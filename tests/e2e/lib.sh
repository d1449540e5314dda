# What the end-to-end road scripts share; each script sources it and keeps its own steps.
#   source lib.sh RUNNER BACKEND SEED [SHOT_DIR]
# A private work folder removed on exit (with the app and the back-end), the local back-end on a
# free port, the stored preferences of a student who signed in before, the runner with the real
# app, and helpers that wait with a deadline for console lines and window pixels.
# Needs an X display (run under xvfb-run), xdotool and ImageMagick.
set -euo pipefail
RUNNER=$1 BACKEND=$2 SEED=$3 SHOTS=${4:-}
WORK=$(mktemp -d)
BACKEND_PID='' APP_PID='' WINDOW='' RUN=0
APP_OUT=$WORK/app0.out
BASE_URL='' CA_FILE=''

e2e_cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$BACKEND_PID" ] && kill "$BACKEND_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap e2e_cleanup EXIT

# A screenshot of the window (of the whole screen before there is one) into SHOT_DIR, if given.
shot() {
  [ -n "$SHOTS" ] || return 0
  mkdir -p "$SHOTS"
  import -window "${WINDOW:-root}" "$SHOTS/$1" || true
}
fail() {
  echo "FAIL: $*"
  shot failure.png
  echo "--- app output (run $RUN)"
  cat "$APP_OUT" 2>/dev/null || true
  exit 1
}

# How many lines of this run's output match the extended regex $1.
count() { grep -Ec -- "$1" "$APP_OUT" 2>/dev/null || true; }
# Microseconds on the wall clock: deadlines hold however long each check takes on a busy machine.
now_us() { echo "${EPOCHREALTIME/./}"; }
# Retries a check until it holds, for up to $1 seconds (animations and transitions take their time).
until_ok() {
  local end=$(( $(now_us) + $1 * 1000000 )); shift
  while true; do
    "$@" && return 0
    [ "$(now_us)" -lt "$end" ] || return 1
    sleep 0.1
  done
}
# Waits up to $2 seconds until the extended regex $1 matches at least $3 (1) lines of the output.
lines_at_least() { [ "$(count "$1")" -ge "$2" ]; }
wait_for() { until_ok "$2" lines_at_least "$1" "${3:-1}"; }

# The colour of the window's pixel at (x, y), as #RRGGBB.
pixel() { import -window "$WINDOW" -crop "1x1+$1+$2" +repage -depth 8 txt:- | grep -Eo '#[0-9A-Fa-f]{6}' | head -1; }
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
# Whether two #RRGGBB colours differ by at most 8 in every channel (shadows and edges blend).
near() {
  local a=${1#\#} b=${2#\#} i d
  for i in 0 2 4; do
    d=$(( 16#${a:$i:2} - 16#${b:$i:2} ))
    [ "${d#-}" -le 8 ] || return 1
  done
}
# Waits up to $4 seconds for the pixel at ($1, $2) to be near $3.
PIXEL_SEEN=''
pixel_near() { PIXEL_SEEN=$(pixel "$1" "$2"); near "$PIXEL_SEEN" "$3"; }
wait_pixel() {
  until_ok "$4" pixel_near "$1" "$2" "$3" && return 0
  echo "pixel ($1, $2) is $PIXEL_SEEN, not $3"
  return 1
}
# A part of the window as a PNG file: x y width height file.
crop() { import -window "$WINDOW" -crop "${3}x${4}+$1+$2" +repage "$5"; }

# The back-end on a free port with its own data folder; sets BASE_URL and CA_FILE. Its first start
# makes the seeded pictures and videos, which can take a while on a busy machine.
start_backend() {
  "$BACKEND" --port 0 --data-dir "$WORK/backend" --seed "$SEED" >"$WORK/backend.out" 2>"$WORK/backend.err" &
  BACKEND_PID=$!
  for _ in $(seq 2400); do
    grep -q '^ca-file ' "$WORK/backend.out" 2>/dev/null && break
    kill -0 "$BACKEND_PID" 2>/dev/null || break
    sleep 0.1
  done
  BASE_URL=$(sed -n 's/^base-url //p' "$WORK/backend.out")
  CA_FILE=$(sed -n 's/^ca-file //p' "$WORK/backend.out")
  [ -n "$BASE_URL" ] && [ -n "$CA_FILE" ] || { cat "$WORK/backend.err"; fail "the back-end did not start"; }
}

# The preferences of a student who signed in before (the demo student, id 1, class 1).
store_signed_in_student() {
  mkdir -p "$WORK/data" "$WORK/docs"
  cat >"$WORK/data/shared_preferences.json" <<JSON
{"brenvale.student_id": 1, "brenvale.personal_id": "20240001", "brenvale.class_id": 1,
 "brenvale.name": "Layla Haddad", "brenvale.email": "layla.haddad@students.brenvale.example",
 "brenvale.student_data": "{\"student_id\":1}", "brenvale.lang": "en", "brenvale.isDarkMode": false}
JSON
}

# Starts the runner against the back-end with the stored preferences; extra VAR=value arguments
# go into its environment. Each run writes its own output file (APP_OUT).
start_app() {
  RUN=$((RUN + 1))
  APP_OUT=$WORK/app$RUN.out
  env -u QT_QPA_PLATFORM BRENVALE_BASE_URL="$BASE_URL" BRENVALE_CA_FILE="$CA_FILE" \
    BRENVALE_DATA_DIR="$WORK/data" BRENVALE_DOCUMENTS_DIR="$WORK/docs" "$@" \
    "$RUNNER" >"$APP_OUT" 2>&1 &
  APP_PID=$!
}
stop_app() {
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=
}

# The home screen of class 1 (six subjects in the seed) once the start screen has opened it
# (after its 4 seconds); sets WINDOW.
wait_for_home() {
  wait_for "^Subjects loaded: \[(Instance of 'Subject', ){5}Instance of 'Subject'\]$" 40 || fail "no subjects on the home screen"
  WINDOW=$(xdotool search --name '^brenvaleschool$' | head -1)
  [ -n "$WINDOW" ] || fail "no window"
}
# Keys go to the focused window; there is no window manager to give it.
focus_window() { xdotool windowfocus --sync "$WINDOW"; }
click() { xdotool mousemove --window "$WINDOW" "$1" "$2" click 1; }
