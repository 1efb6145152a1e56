#!/usr/bin/env bash
# A player's first start: the logos (skipped with Enter), the main menu, which sets up the save
# folder with its settings file and greets with the first hint, the options page where "Hard" is chosen, back with Escape (the
# settings file then holds the choice), and the menu's last button ending the game with exit
# code 0. Screenshots of the menu and the options page are kept.
source "$(dirname "$0")/lib.bash"
write_launcher_ini
SETTINGS="$SAVE_DIR/settings.sav"

# Pixel positions on the 1024 x 768 window (the menu column starts 511 pixels from the left).
OPTIONS_BUTTON="651 425"
QUIT_BUTTON="651 601"
HARD_RADIO="682 285"

start_game
window=$(wait_for_window "VELTRUM" 30) || fail "no game window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1
[ -e "$SETTINGS" ] && fail "settings.sav exists before the main menu"

# One Enter skips one logo; the menu comes after the third.
for _ in 1 2 3; do
    xdotool key --window "$window" Return || fail "could not press Enter"
    sleep 0.7
done
for _ in $(seq 50); do [ -e "$SETTINGS" ] && break; sleep 0.2; done
[ -e "$SETTINGS" ] || { cat "$WORK/game.log" >&2; fail "the main menu did not set up settings.sav"; }
sleep 1
import -window "$window" "$ARTIFACTS/first_hint.png" 2>/dev/null || true

# A first run opens the welcome hint over the menu; Enter closes it.
xdotool key --window "$window" Return || fail "could not press Enter"
sleep 0.7
import -window "$window" "$ARTIFACTS/main_menu.png" 2>/dev/null || fail "no screenshot of the main menu"
lit=$(convert "$ARTIFACTS/main_menu.png" -colorspace Gray -format "%[fx:mean]" info:)
awk -v b="$lit" 'BEGIN { exit !(b > 0.15) }' || fail "the main menu looks black (mean brightness $lit)"
click $OPTIONS_BUTTON
click $HARD_RADIO
import -window "$window" "$ARTIFACTS/options_page_e2e.png" 2>/dev/null || true
[ "$(stat -c %s "$SETTINGS")" = 0 ] || fail "settings.sav written before leaving the options"
xdotool key --window "$window" Escape || fail "could not press Escape"
for _ in $(seq 30); do [ "$(stat -c %s "$SETTINGS")" = 60 ] && break; sleep 0.2; done
[ "$(stat -c %s "$SETTINGS")" = 60 ] || fail "settings.sav was not written on leaving the options"
# Difficulty: bits 368-369 of the record, the top two bits of byte 46.
byte=$(od -An -tu1 -j46 -N1 "$SETTINGS" | tr -d ' ')
[ $((byte >> 6)) = 2 ] || fail "settings.sav holds difficulty $((byte >> 6)), expected 2 (hard)"

sleep 0.5
click $QUIT_BUTTON
expect_clean_exit 15
echo "front end: ok"
