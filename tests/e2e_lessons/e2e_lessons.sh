#!/usr/bin/env bash
# The lessons road end to end: the real runner with the real app against the real local back-end.
# A student signed in before reaches the home screen; a tap on the first subject (Mathematics)
# opens its lessons, a tap on the first card opens it, the keyboard presses its watch button and
# the lesson's video screen slides in and plays the lesson's video (the seeded test picture,
# read from the window); the back arrow returns to the lessons (the card still open) and
# once more to the home screen. Where the road is, is read from the window's pixels:
# the app bar's colour (white at home, the theme's secondary colour on the other two screens)
# and what lies below it (a card on the lessons screen, the page background on the video screen).
#   e2e_lessons.sh RUNNER BACKEND SEED [SHOT_DIR]      (needs an X display: run under xvfb-run)
source "$(dirname "$0")/../e2e/lib.sh"
WHITE='#FFFFFF'
SECONDARY='#3D5EC3'  # the light theme's secondary colour: lessons app bar, cards, video app bar
# A part of the video area inside the picture, in the 1280 x 720 window: x y width height.
PICTURE="300 300 680 400"
# How many of the seeded test picture's pure bar colours (red, green, blue, yellow, magenta,
# cyan) a PNG file shows; the page, the empty black area and the loading animation show one at most.
bar_colours() {
  convert "$1" -posterize 2 -unique-colors -depth 8 txt:- | grep -Ec '#(FF0000|00FF00|0000FF|FFFF00|FF00FF|00FFFF)' || true
}
# Whether the picture part of the video area shows the test picture: its frames have arrived.
video_playing() {
  crop $PICTURE "$WORK/picture.png"
  [ "$(bar_colours "$WORK/picture.png")" -ge 4 ]
}

start_backend
store_signed_in_student
start_app

# Home: the subjects of class 1, Mathematics first.
wait_for_home
wait_pixel 640 28 "$WHITE" 10 || fail "the home screen's app bar is not shown"
sleep 1  # the pictures
focus_window

# The first tile opens the lessons of Mathematics for class 1 (three in the seed).
click 160 290
wait_for "^Lessons: \[Instance of 'Lesson', Instance of 'Lesson', Instance of 'Lesson'\]$" 15 || fail "no lessons"
[ "$(count '^Mathematics$')" = 1 ] || fail "the lessons were not asked for Mathematics"
wait_pixel 640 28 "$SECONDARY" 5 || fail "the lessons screen's app bar is not shown"
wait_pixel 640 100 "$SECONDARY" 5 || fail "no lesson card"
# Between the first and the second card: the page, while the first card is collapsed.
wait_pixel 640 149 "$WHITE" 5 || fail "the first card is not collapsed"
shot lessons-e2e.png

# A tap on the first card's header opens it: it reaches down past where the second card was.
click 640 100
wait_pixel 640 149 "$SECONDARY" 5 || fail "the first card did not open"
shot lessons-e2e-expanded.png

# The keyboard: from the header (focused by the tap) to its watch button, and press it.
xdotool key Tab
# The watch button shows its focus ring (white round its top edge) once it has the focus.
wait_pixel 640 234 "$WHITE" 5 || fail "the watch button did not take the focus"
xdotool key Return
# The video screen: the same app bar colour, the page's background below it, once slid in.
wait_pixel 640 28 "$SECONDARY" 5 || fail "the video screen's app bar is not shown"
wait_pixel 640 100 "$WHITE" 5 || fail "the video screen is not shown"
# The video playing: the seeded test picture in the video area, which is black until its first
# frame (and shows the loading animation before the open).
until_ok 15 video_playing || fail "no video playing in the video area"
[ "$(count '^Error opening video: ')" = 0 ] || fail "the video did not open"
shot video-e2e.png

# Back to the lessons, as they were left: the first card still open, nothing asked again.
click 24 28
wait_pixel 640 100 "$SECONDARY" 5 || fail "not back on the lessons"
wait_pixel 640 149 "$SECONDARY" 5 || fail "the first card closed"
[ "$(count '^Lessons: ')" = 1 ] || fail "the lessons were asked again"
shot lessons-e2e-back.png

# Back home.
sleep 0.5
click 24 28
wait_pixel 640 28 "$WHITE" 5 || fail "not back on the home screen"
shot home-e2e-back.png

# The desktop has no push messaging: those two failures are expected; any other is not.
grep -E '^(Error: |Unhandled Exception: )' "$APP_OUT" | grep -qv 'MissingPluginException' &&
  fail "the app reported an error"
kill -0 "$APP_PID" 2>/dev/null || fail "the app ended"
echo "e2e_lessons: home, lessons, a card opened, its video screen, back to the lessons, back home"
