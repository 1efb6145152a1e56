#!/usr/bin/env bash
# The real game opens its 1024 x 768 window and ends with exit code 0 when the window manager asks
# the window to close, and when it receives SIGTERM.
source "$(dirname "$0")/lib.bash"
write_launcher_ini

start_game
window=$(wait_for_window "VELTRUM" 30) || fail "no game window appeared"
title=$(xdotool getwindowname "$window")
[ "$title" = "VELTRUM™ Orvantis" ] || fail "window title is '$title'"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "1024x768" ] || fail "window is $geometry, expected 1024x768"
sleep 1
import -window root "$ARTIFACTS/window_lifecycle.png" 2>/dev/null || true
"$XCLOSE" "$window" || fail "could not send the close request"
expect_clean_exit 10

start_game
wait_for_window "VELTRUM" 30 >/dev/null || fail "no game window appeared the second time"
kill -TERM "$GAME_PID"
expect_clean_exit 10
echo "window lifecycle: ok"
