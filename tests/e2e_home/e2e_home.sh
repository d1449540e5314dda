#!/usr/bin/env bash
# The home road end to end: the real runner with the real app against the real local back-end.
# A student signed in before (its "student_id" stored) is taken by the start screen to the home
# screen, which loads the seeded student and its subjects; the drawer's Logout then removes the
# sign-in keys and opens the login screen.
#   e2e_home.sh RUNNER BACKEND SEED [SHOT_DIR]      (needs an X display: run under xvfb-run)
source "$(dirname "$0")/../e2e/lib.sh"

start_backend
store_signed_in_student
start_app

# The start screen waits 4 seconds, reloads the student and opens the home screen, which loads
# the student and the classes, then the subjects of class 1.
wait_for_home
wait_for '^Notification count: [0-9]+' 10 || fail "no notification count"
[ "$(count '^Error: ')" = 0 ] || fail "the home screen reported an error"
sleep 1  # the pictures
shot home-e2e.png

# The menu button opens the drawer; Logout is its last entry.
click 24 28
sleep 1
shot home-e2e-drawer.png
click 120 481
wait_for '^Logged out$' 10 || fail "no sign-out"
[ "$(count '^Attempting to log out with personal_id: 20240001$')" = 1 ] || fail "the back-end was not asked"
[ "$(count '^Logout successful$')" = 1 ] || fail "the back-end did not confirm"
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
