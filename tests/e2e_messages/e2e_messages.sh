#!/usr/bin/env bash
# The messages road end to end: the real runner with the real app against the real local
# back-end. A student who signed in before reaches the home screen; the bell opens the messages;
# the keyboard opens the unread "Exam timetable" message, which the back-end then holds as read;
# its first link goes to the system's opener (a stand-in xdg-open on the PATH that records what it got,
# never a real browser); back on the list, the message's card has taken the read look.
#   e2e_messages.sh RUNNER BACKEND SEED [SHOT_DIR]      (needs an X display: run under xvfb-run)
source "$(dirname "$0")/../e2e/lib.sh"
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

start_backend
message_at_backend 12 | grep -q '"is_read":0' || fail "the seed's message 12 is not unread"

# The system's opener: records its arguments, one per line.
mkdir -p "$WORK/bin"
cat >"$WORK/bin/xdg-open" <<'SH'
#!/bin/sh
for a in "$@"; do printf '%s\n' "$a"; done >> "$(dirname "$0")/opened.txt"
SH
chmod +x "$WORK/bin/xdg-open"

store_signed_in_student
start_app PATH="$WORK/bin:$PATH"

# The start screen opens the home screen after 4 seconds; it loads the subjects (which prints
# the first "Response status: 200").
wait_for_home
xdotool windowactivate --sync "$WINDOW" 2>/dev/null || xdotool windowfocus --sync "$WINDOW"
sleep 1
shot messages-e2e-home.png

# The bell, at the app bar's right end before the language menu, opens the messages.
click 1160 28
wait_for "^Response status: 200$" 15 2 || fail "the messages were not asked for"
sleep 1.5  # the pictures and the page transition
shot messages-e2e-list.png
before=$(grey_cards)
[ "$before" -ge 1 ] || fail "no unread card on the list"

# The keyboard: the back arrow, then the cards, newest first; the second is "Exam timetable"
# (id 12).
key Tab
key Tab Tab
key Return
wait_for "^Response status: 200$" 10 3 || fail "the message was not marked read"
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
[ "$(count 'Could not launch')" = 0 ] || fail "the link was reported as not opened"

# Back on the list, one unread card fewer, without a new load.
click 24 28
sleep 1
shot messages-e2e-list-after.png
after=$(grey_cards)
[ "$after" -eq $(( before - 1 )) ] || fail "unread cards before: $before, after: $after"
[ "$(count '^Response status: 200$')" -eq 3 ] || fail "the list was loaded again"
echo "e2e_messages: message marked read at the back-end, its link handed to the opener, its card read"
