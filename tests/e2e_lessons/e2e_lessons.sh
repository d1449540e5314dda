#!/usr/bin/env bash
# The lessons road end to end: the real runner with the real app against the real local back-end.
# A student signed in before reaches the home screen; a tap on the first subject (Mathematics)
# opens its lessons, a tap on the first card opens it, the keyboard presses its watch button and
# the lesson's video screen slides in; the back arrow returns to the lessons (the card still
# open) and once more to the home screen. Where the road is, is read from the window's pixels:
# the app bar's colour (white at home, the theme's secondary colour on the other two screens)
# and what lies below it (a card on the lessons screen, the page background on the video screen).
#   e2e_lessons.sh RUNNER BACKEND SEED [SHOT_DIR]      (needs an X display: run under xvfb-run)
set -euo pipefail
RUNNER=$1 BACKEND=$2 SEED=$3 SHOTS=${4:-}
WORK=$(mktemp -d)
BACKEND_PID= APP_PID=
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$BACKEND_PID" ] && kill "$BACKEND_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- app output"; cat "$WORK/app.out" 2>/dev/null || true; exit 1; }
# Waits up to $2 seconds for the extended regex $1 in the app's output.
wait_for() {
  for _ in $(seq $(( $2 * 10 ))); do
    grep -Eq "$1" "$WORK/app.out" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
count() { grep -Ec "$1" "$WORK/app.out" || true; }
shot() { [ -n "$SHOTS" ] && mkdir -p "$SHOTS" && import -window root "$SHOTS/$1" || true; }
# The colour of the window's pixel at (x, y), as #RRGGBB.
pixel() { import -window "$WINDOW" -crop "1x1+$1+$2" +repage -depth 8 txt:- | grep -Eo '#[0-9A-Fa-f]{6}' | head -1; }
# Whether two #RRGGBB colours differ by at most 8 in every channel (shadows and edges blend).
near() {
  local a=${1#\#} b=${2#\#} i
  for i in 0 2 4; do
    local d=$(( 16#${a:$i:2} - 16#${b:$i:2} ))
    [ "${d#-}" -le 8 ] || return 1
  done
}
# Waits up to $4 seconds for the pixel at ($1, $2) to be near $3.
wait_pixel() {
  local seen=
  for _ in $(seq $(( $4 * 5 ))); do
    seen=$(pixel "$1" "$2")
    near "$seen" "$3" && return 0
    sleep 0.2
  done
  echo "pixel ($1, $2) is $seen, not $3"
  return 1
}
WHITE='#FFFFFF'
SECONDARY='#3D5EC3'  # the light theme's secondary colour: lessons app bar, cards, video app bar

# The back-end on a free port with its own data folder.
"$BACKEND" --port 0 --data-dir "$WORK/backend" --seed "$SEED" >"$WORK/backend.out" 2>"$WORK/backend.err" &
BACKEND_PID=$!
for _ in $(seq 300); do grep -q '^ca-file ' "$WORK/backend.out" 2>/dev/null && break; sleep 0.1; done
BASE_URL=$(sed -n 's/^base-url //p' "$WORK/backend.out")
CA_FILE=$(sed -n 's/^ca-file //p' "$WORK/backend.out")
[ -n "$BASE_URL" ] && [ -n "$CA_FILE" ] || { cat "$WORK/backend.err"; fail "the back-end did not start"; }

# The preferences of a student who signed in before (the demo student, id 1, class 1).
mkdir -p "$WORK/data" "$WORK/docs"
cat >"$WORK/data/shared_preferences.json" <<JSON
{"brenvale.student_id": 1, "brenvale.personal_id": "20240001", "brenvale.class_id": 1,
 "brenvale.name": "Layla Haddad", "brenvale.email": "layla.haddad@students.brenvale.example",
 "brenvale.student_data": "{\"student_id\":1}", "brenvale.lang": "en", "brenvale.isDarkMode": false}
JSON

env -u QT_QPA_PLATFORM BRENVALE_BASE_URL="$BASE_URL" BRENVALE_CA_FILE="$CA_FILE" \
  BRENVALE_DATA_DIR="$WORK/data" BRENVALE_DOCUMENTS_DIR="$WORK/docs" \
  "$RUNNER" >"$WORK/app.out" 2>&1 &
APP_PID=$!

# Home: the subjects of class 1, Mathematics first.
wait_for "^Subjects loaded: \[(Instance of 'Subject', ){5,}Instance of 'Subject'\]" 30 || fail "no subjects on the home screen"
WINDOW=$(xdotool search --name '^brenvaleschool$' | head -1)
[ -n "$WINDOW" ] || fail "no window"
wait_pixel 640 28 "$WHITE" 10 || fail "the home screen's app bar is not shown"
sleep 1  # the pictures
xdotool windowfocus --sync "$WINDOW"

# The first tile opens the lessons of Mathematics for class 1 (three in the seed).
xdotool mousemove --window "$WINDOW" 160 290 click 1
wait_for "^Lessons: \[Instance of 'Lesson', Instance of 'Lesson', Instance of 'Lesson'\]$" 15 || fail "no lessons"
grep -q '^Mathematics$' "$WORK/app.out" || fail "the lessons were not asked for Mathematics"
wait_pixel 640 28 "$SECONDARY" 5 || fail "the lessons screen's app bar is not shown"
wait_pixel 640 100 "$SECONDARY" 5 || fail "no lesson card"
# Between the first and the second card: the page, while the first card is collapsed.
wait_pixel 640 149 "$WHITE" 5 || fail "the first card is not collapsed"
shot lessons-e2e.png

# A tap on the first card's header opens it: it reaches down past where the second card was.
xdotool mousemove --window "$WINDOW" 640 100 click 1
wait_pixel 640 149 "$SECONDARY" 5 || fail "the first card did not open"
shot lessons-e2e-expanded.png

# The keyboard: from the header (focused by the tap) to its watch button, and press it.
xdotool key Tab
sleep 0.3
xdotool key Return
# The video screen: the same app bar colour, the page's background below it, once slid in.
sleep 1.5
wait_pixel 640 28 "$SECONDARY" 5 || fail "the video screen's app bar is not shown"
wait_pixel 640 100 "$WHITE" 5 || fail "the video screen is not shown"
shot video-e2e.png

# Back to the lessons, as they were left: the first card still open, nothing asked again.
xdotool mousemove --window "$WINDOW" 24 28 click 1
wait_pixel 640 100 "$SECONDARY" 5 || fail "not back on the lessons"
wait_pixel 640 149 "$SECONDARY" 5 || fail "the first card closed"
[ "$(count '^Lessons: ')" = 1 ] || fail "the lessons were asked again"
shot lessons-e2e-back.png

# Back home.
sleep 0.5
xdotool mousemove --window "$WINDOW" 24 28 click 1
wait_pixel 640 28 "$WHITE" 5 || fail "not back on the home screen"
shot home-e2e-back.png

# The desktop has no push messaging: those two failures are expected; any other is not.
grep -E '^(Error: |Unhandled Exception: )' "$WORK/app.out" | grep -qv 'MissingPluginException' &&
  fail "the app reported an error"
kill -0 "$APP_PID" 2>/dev/null || fail "the app ended"
echo "e2e_lessons: home, lessons, a card opened, its video screen, back to the lessons, back home"
