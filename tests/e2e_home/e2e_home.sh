#!/usr/bin/env bash
# The home road end to end: the real runner with the real app against the real local back-end.
# A student signed in before (its "student_id" stored) is taken by the start screen to the home
# screen, which loads the seeded student and its subjects; the drawer's Logout then removes the
# sign-in keys and opens the login screen.
#   e2e_home.sh RUNNER BACKEND SEED [SHOT_DIR]      (needs an X display: run under xvfb-run)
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
shot() { [ -n "$SHOTS" ] && mkdir -p "$SHOTS" && import -window root "$SHOTS/$1" || true; }

# The back-end on a free port with its own data folder.
"$BACKEND" --port 0 --data-dir "$WORK/backend" --seed "$SEED" >"$WORK/backend.out" 2>"$WORK/backend.err" &
BACKEND_PID=$!
for _ in $(seq 300); do grep -q '^ca-file ' "$WORK/backend.out" 2>/dev/null && break; sleep 0.1; done
BASE_URL=$(sed -n 's/^base-url //p' "$WORK/backend.out")
CA_FILE=$(sed -n 's/^ca-file //p' "$WORK/backend.out")
[ -n "$BASE_URL" ] && [ -n "$CA_FILE" ] || { cat "$WORK/backend.err"; fail "the back-end did not start"; }

# The preferences of a student who signed in before (the demo student, id 1).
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

# The start screen waits 4 seconds, reloads the student and opens the home screen, which loads
# the student and the classes, then the subjects of class 1 (six of them in the seed).
wait_for "^Subjects loaded: \[(Instance of 'Subject', ){5,}Instance of 'Subject'\]" 30 || fail "no subjects on the home screen"
wait_for '^Notification count: [0-9]+' 10 || fail "no notification count"
grep -q '^Error: ' "$WORK/app.out" && fail "the home screen reported an error"
WINDOW=$(xdotool search --name '^brenvaleschool$' | head -1)
[ -n "$WINDOW" ] || fail "no window"
sleep 1  # the pictures
shot home-e2e.png

# The menu button opens the drawer; Logout is its last entry.
xdotool mousemove --window "$WINDOW" 24 28 click 1
sleep 1
shot home-e2e-drawer.png
xdotool mousemove --window "$WINDOW" 120 481 click 1
wait_for '^Logged out$' 10 || fail "no sign-out"
grep -q '^Attempting to log out with personal_id: 20240001$' "$WORK/app.out" || fail "the back-end was not asked"
grep -q '^Logout successful$' "$WORK/app.out" || fail "the back-end did not confirm"
sleep 1
shot home-e2e-login.png

# Signed out locally: both keys gone, the rest kept.
PREFS="$WORK/data/shared_preferences.json"
for key in student_id student_data; do
  grep -q "\"brenvale.$key\"" "$PREFS" && fail "$key still stored"
done
for key in personal_id class_id name email lang; do
  grep -q "\"brenvale.$key\"" "$PREFS" || fail "$key was removed"
done
echo "e2e_home: home screen reached, drawer opened, signed out to the login screen"
