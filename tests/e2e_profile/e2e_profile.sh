#!/usr/bin/env bash
# The profile and settings road end to end: the real runner with the real app against the real
# local back-end, driven with the pointer and the keyboard of a private X server. A student who
# signed in before opens the profile from the drawer (the seeded student, class and subjects),
# then the settings: Arabic and back, dark mode on and off, notifications off; after a restart
# of the client the choices are still there.
#   e2e_profile.sh RUNNER BACKEND SEED [SHOT_DIR]      (needs an X display: run under xvfb-run)
source "$(dirname "$0")/../e2e/lib.sh"
keys() { xdotool key --delay 120 "$@"; }
# The share of dark pixels (text) in a part of the window: x y width height.
ink() {
  import -window "$WINDOW" -crop "${3}x${4}+$1+$2" png:- |
    convert - -colorspace gray -threshold 50% -negate -format '%[fx:mean]' info:
}
more_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
ink_over() { more_than "$(ink "$1" "$2" "$3" "$4")" "$5"; }
ink_under() { more_than "$5" "$(ink "$1" "$2" "$3" "$4")"; }
json_value() {  # file key: the stored value (text without quotes), or "absent"
  local value
  value=$(tr -d '\n' <"$1" 2>/dev/null | grep -o "\"$2\": *\(\"[^\"]*\"\|[a-z0-9.-]*\)" | head -1 |
    sed 's/^[^:]*: *//; s/^"//; s/"$//' || true)
  echo "${value:-absent}"
}
pref() { json_value "$WORK/data/shared_preferences.json" "brenvale.$1"; }
store() { json_value "$WORK/docs/brenvale_store.json" "$1"; }
# Waits up to 10 seconds until the command prints the expected text.
wait_value() {
  local expected=$1; shift
  for _ in $(seq 100); do [ "$("$@")" = "$expected" ] && return 0; sleep 0.1; done
  return 1
}

start_backend
# The stored record is not what the profile shows: it loads the student afresh.
store_signed_in_student

open_app() {
  start_app
  wait_for_home
  focus_window
  sleep 1
}
# The drawer's entries, in window coordinates of the 1280 x 720 window (left to right).
open_from_drawer() {  # y of the entry
  click 24 28
  sleep 1
  click 120 "$1"
  # The drawer stays open above a pushed page: a tap beside it (on the new app bar) closes it.
  sleep 1
  click 1200 28
  sleep 1
}

open_app
W=1280 H=720

# ---- the profile, from the drawer
open_from_drawer 388
wait_for '^Loaded student ID: 1$' 10 || fail "the profile did not read the stored id"
wait_for '^Fetched class info: \{"class_id":1,"class_name":"Grade 10 - Section A",' 10 || fail "no class info"
wait_for "^Fetched subjects: \[(Instance of 'Subject', ){5}Instance of 'Subject'\]$" 10 || fail "no subjects"
wait_for '^isLoading: false$' 10 || fail "the profile kept loading"
grep -q '^Error fetching data: ' "$APP_OUT" && fail "the profile reported an error"
grep -q 'Layla Haddad\|layla.haddad@\|20240001' "$APP_OUT" && fail "a line carries the student record"
# White cards on the white page: the first card's badge in the secondary colour.
until_ok 10 pixel_is 62 133 "#3D5EC3" || fail "no name card badge (found $(pixel 62 133))"
shot profile-en-light-wide.png
click 24 28  # back
sleep 0.8

# ---- the settings, from the drawer; then the keyboard alone
open_from_drawer 440
until_ok 10 pixel_is $((W - 5)) 300 "#FFFFFF" || fail "the settings page is not light"
# English: the first heading starts at the left.
until_ok 10 ink_over 14 80 480 60 0.02 || fail "no heading at the left"
shot settings-en-light-wide.png

# Tab order: back, edit profile, notifications, dark mode, language.
keys Tab Tab Tab Tab Tab Return
sleep 0.7
shot settings-dialog-en.png
# The selected entry (English) has the focus; the next one is Arabic.
keys Tab space
wait_value ar pref lang || fail "the interface language was not stored as ar"
[ "$(pref selectedLanguage)" = ar ] || fail "the selection was not stored"
# Right to left: the heading now ends at the right, nothing at the left.
until_ok 10 ink_over 786 80 480 60 0.02 || fail "no heading at the right in Arabic"
until_ok 10 ink_under 14 80 480 60 0.005 || fail "the Arabic heading is not at the right"
shot settings-ar-light-wide.png
# And back to English: the focus stayed on the language entry.
keys Return
sleep 0.7
shot settings-dialog-ar.png
keys shift+Tab space
wait_value en pref lang || fail "English was not restored"
[ "$(pref selectedLanguage)" = en ] || fail "the English selection was not stored"
until_ok 10 ink_over 14 80 480 60 0.02 || fail "the heading did not come back to the left"

# Dark mode: on, off, on; remembered by the theme's store, the whole window follows.
keys shift+Tab space
wait_value true store isDarkMode || fail "dark mode was not stored"
until_ok 5 pixel_is $((W - 5)) 300 "#003747" || fail "the page did not turn dark (found $(pixel $((W - 5)) 300))"
shot settings-en-dark-wide.png
keys space
wait_value false store isDarkMode || fail "light mode was not stored"
until_ok 5 pixel_is $((W - 5)) 300 "#FFFFFF" || fail "the page did not turn light"
keys space
wait_value true store isDarkMode || fail "dark mode was not stored again"
[ "$(pref isDarkMode)" = false ] || fail "the preference isDarkMode changed"

# Notifications off: the permission is asked for (the desktop grants it), false is stored.
keys shift+Tab space
wait_value false pref notificationsEnabled || fail "notifications off was not stored"
grep -q 'Unhandled Exception: .*PermissionsChannel' "$APP_OUT" && fail "the permission request failed"

# Arabic again, and back to the home screen below, which is Arabic and right to left as well.
keys Tab Tab Return
sleep 0.7
keys Tab space
wait_value ar pref lang || fail "Arabic was not stored the second time"
sleep 0.7
shot settings-ar-dark-wide.png
click $((W - 24)) 28  # the back arrow, at the right now
until_ok 10 pixel_is 5 300 "#003747" || fail "home is not dark"
shot home-ar-dark-wide.png

# ---- a restart keeps every choice
stop_app
open_app
until_ok 10 pixel_is 5 300 "#003747" || fail "dark mode was lost in the restart"
# The drawer opens from the right; the settings entry is at the same height.
click $((W - 24)) 28
sleep 1
click $((W - 120)) 440
sleep 1
click 80 28
sleep 1
[ "$(pref lang)" = ar ] && [ "$(pref selectedLanguage)" = ar ] && [ "$(pref notificationsEnabled)" = false ] ||
  fail "a stored choice changed in the restart"
shot settings-ar-dark-restart.png
# The switches show the stored values: turning each one changes it to the other value.
keys Tab Tab Tab space
wait_value true pref notificationsEnabled || fail "the notifications switch did not show off"
keys Tab space
wait_value false store isDarkMode || fail "the dark-mode switch did not show on"
# The dialog has Arabic selected and focused; English is the entry before it.
keys Tab Return
sleep 0.7
keys shift+Tab space
wait_value en pref lang || fail "the dialog did not have Arabic selected"

# Narrow windows: the profile and the settings below 768 pixels.
xdotool windowsize "$WINDOW" 700 900
sleep 0.7
shot settings-en-light-narrow.png
keys shift+Tab shift+Tab shift+Tab space
wait_for '^Loaded student ID: 1$' 10 || fail "edit profile did not open the profile"
wait_for '^isLoading: false$' 10 || fail "the profile opened from the settings kept loading"
sleep 0.7
shot profile-en-light-narrow.png
echo "e2e_profile: profile and settings reached, choices kept over a restart"
