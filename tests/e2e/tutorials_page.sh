#!/usr/bin/env bash
# The tutorials page in the real program: from the main menu's third button, a hint opened from
# its row and closed, and back with Escape, which writes settings.sav. Screenshots of the page and
# of the opened hint are kept.
source "$(dirname "$0")/lib.bash"
write_launcher_ini
SETTINGS="$SAVE_DIR/settings.sav"

# Pixel positions on the 1024 x 768 window.
TUTORIALS_BUTTON="651 336"
SECOND_ROW="512 210"
QUIT_BUTTON="651 601"

mean_brightness() {
    convert "$1" -colorspace Gray -format "%[fx:mean]" info:
}

open_main_menu
# The first run's welcome hint.
key Return

click $TUTORIALS_BUTTON
shot tutorials_page_e2e
lit=$(mean_brightness "$ARTIFACTS/tutorials_page_e2e.png")
awk -v b="$lit" 'BEGIN { exit !(b > 0.2) }' || fail "the tutorials page looks dark (mean brightness $lit)"
[ "$(stat -c %s "$SETTINGS")" = 0 ] || fail "settings.sav written before leaving the page"

click $SECOND_ROW
shot tutorials_hint_e2e
dimmed=$(mean_brightness "$ARTIFACTS/tutorials_hint_e2e.png")
awk -v a="$lit" -v b="$dimmed" 'BEGIN { exit !(a != b) }' || fail "choosing a row opened nothing"
key Return
key Escape
for _ in $(seq 30); do [ "$(stat -c %s "$SETTINGS")" = 60 ] && break; sleep 0.2; done
[ "$(stat -c %s "$SETTINGS")" = 60 ] || fail "settings.sav was not written on leaving the tutorials page"

click $QUIT_BUTTON
expect_clean_exit 15
echo "tutorials page: ok"
