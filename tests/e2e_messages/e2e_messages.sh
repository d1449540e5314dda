#!/usr/bin/env bash
# The messages road end to end: the real runner with the real app against the real local
# back-end. A student who signed in before reaches the home screen; the bell opens the messages;
# the keyboard opens the unread "Exam timetable" message, which the back-end then holds as read;
# its first link goes to the system's opener (a stand-in xdg-open on the PATH that records what it got,
# never a real browser); back on the list, the message's card has taken the read look.
#   e2e_messages.sh RUNNER BACKEND SEED [SHOT_DIR]      (needs an X display: run under xvfb-run)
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
# Waits up to $2 seconds until the app has printed the line $1 at least $3 times.
wait_count() {
  for _ in $(seq $(( $2 * 10 ))); do
    [ "$(grep -cx -- "$1" "$WORK/app.out" 2>/dev/null || true)" -ge "$3" ] && return 0
    sleep 0.1
  done
  return 1
}
shot() { [ -n "$SHOTS" ] && mkdir -p "$SHOTS" && import -window root "$SHOTS/$1" || true; }
key() { xdotool key --window "$WINDOW" "$@"; sleep 0.3; }
# The message with this id as the back-end now holds it (one JSON object, no nested braces).
message_at_backend() {
  curl -sS --cacert "$CA_FILE" "$BASE_URL/fetch_messages.php?student_id=1" | grep -o "{[^{}]*\"id\":$1,[^{}]*}"
}
# How many unread (light grey) cards the window shows: grey runs down a column inside the cards'
# left edge, left of their pictures.
grey_cards() {
  import -window "$WINDOW" "$WORK/list.png"
  convert "$WORK/list.png" -crop 1x720+22+0 -depth 8 txt:- \
    | awk 'NR > 1 { grey = ($0 ~ /#EEEEEE/); if (grey && !was) n++; was = grey } END { print n + 0 }'
}

# The back-end on a free port with its own data folder.
"$BACKEND" --port 0 --data-dir "$WORK/backend" --seed "$SEED" >"$WORK/backend.out" 2>"$WORK/backend.err" &
BACKEND_PID=$!
for _ in $(seq 300); do grep -q '^ca-file ' "$WORK/backend.out" 2>/dev/null && break; sleep 0.1; done
BASE_URL=$(sed -n 's/^base-url //p' "$WORK/backend.out")
CA_FILE=$(sed -n 's/^ca-file //p' "$WORK/backend.out")
[ -n "$BASE_URL" ] && [ -n "$CA_FILE" ] || { cat "$WORK/backend.err"; fail "the back-end did not start"; }
message_at_backend 12 | grep -q '"is_read":0' || fail "the seed's message 12 is not unread"

# The system's opener: records its arguments, one per line.
mkdir -p "$WORK/bin"
cat >"$WORK/bin/xdg-open" <<'SH'
#!/bin/sh
for a in "$@"; do printf '%s\n' "$a"; done >> "$(dirname "$0")/opened.txt"
SH
chmod +x "$WORK/bin/xdg-open"

# The preferences of a student who signed in before (the demo student, id 1).
mkdir -p "$WORK/data" "$WORK/docs"
cat >"$WORK/data/shared_preferences.json" <<JSON
{"brenvale.student_id": 1, "brenvale.personal_id": "20240001", "brenvale.class_id": 1,
 "brenvale.name": "Layla Haddad", "brenvale.email": "layla.haddad@students.brenvale.example",
 "brenvale.student_data": "{\"student_id\":1}", "brenvale.lang": "en", "brenvale.isDarkMode": false}
JSON

env -u QT_QPA_PLATFORM PATH="$WORK/bin:$PATH" BRENVALE_BASE_URL="$BASE_URL" BRENVALE_CA_FILE="$CA_FILE" \
  BRENVALE_DATA_DIR="$WORK/data" BRENVALE_DOCUMENTS_DIR="$WORK/docs" \
  "$RUNNER" >"$WORK/app.out" 2>&1 &
APP_PID=$!

# The start screen opens the home screen after 4 seconds; it loads the subjects (which prints
# the first "Response status: 200").
wait_for "^Subjects loaded: " 30 || fail "no home screen"
WINDOW=$(xdotool search --name '^brenvaleschool$' | head -1)
[ -n "$WINDOW" ] || fail "no window"
xdotool windowactivate --sync "$WINDOW" 2>/dev/null || xdotool windowfocus --sync "$WINDOW"
sleep 1
shot messages-e2e-home.png

# The bell, at the app bar's right end before the language menu, opens the messages.
xdotool mousemove --window "$WINDOW" 1160 28 click 1
wait_count "Response status: 200" 15 2 || fail "the messages were not asked for"
sleep 1.5  # the pictures and the page transition
shot messages-e2e-list.png
before=$(grey_cards)
[ "$before" -ge 1 ] || fail "no unread card on the list"

# The keyboard: the back arrow, then the cards, newest first; the second is "Exam timetable"
# (id 12).
key Tab
key Tab Tab
key Return
wait_count "Response status: 200" 10 3 || fail "the message was not marked read"
sleep 1
shot messages-e2e-details.png
for _ in $(seq 50); do message_at_backend 12 | grep -q '"is_read":1' && break; sleep 0.1; done
message_at_backend 12 | grep -q '"is_read":1' || fail "the back-end does not hold message 12 as read"
message_at_backend 11 | grep -q '"is_read":0' || fail "another message was marked read"

# On the details: the back arrow, then the body's first link; Enter hands it to the opener.
key Tab Tab
key Return
for _ in $(seq 50); do [ -s "$WORK/bin/opened.txt" ] && break; sleep 0.1; done
[ "$(cat "$WORK/bin/opened.txt" 2>/dev/null)" = "https://www.brenvale.example/exams" ] \
  || fail "the opener got: $(cat "$WORK/bin/opened.txt" 2>/dev/null)"
grep -q 'Could not launch' "$WORK/app.out" && fail "the link was reported as not opened"

# Back on the list, one unread card fewer, without a new load.
xdotool mousemove --window "$WINDOW" 24 28 click 1
sleep 1
shot messages-e2e-list-after.png
after=$(grey_cards)
[ "$after" -eq $(( before - 1 )) ] || fail "unread cards before: $before, after: $after"
[ "$(grep -cx 'Response status: 200' "$WORK/app.out")" -eq 3 ] || fail "the list was loaded again"
echo "e2e_messages: message marked read at the back-end, its link handed to the opener, its card read"
