#!/usr/bin/env bash
# A player's first campaign: the main menu's Campaign button, the empty first slot, the first
# campaign of the list chosen and started after the "Loading..." notice; on the map the nation is taken and
# the first cards read, the side menu saves the game and leaves it; back on the slots the filled
# slot is pressed twice and the same game continues; Escape and Enter leave it, and the menu's
# last button ends the game with exit code 0. Screenshots of every page are kept. The player has
# switched the tutorial hints off first (a first start writes settings.sav on leaving the options;
# the hints' switch is bit 372 of its record, bit 3 of byte 46, and the record is sealed again).
CLICK_SETTLE=0.7
source "$(dirname "$0")/lib.bash"
write_launcher_ini

# Pixel positions on the 1024 x 768 window.
CAMPAIGN_BUTTON="651 161"
OPTIONS_BUTTON="651 425"
QUIT_BUTTON="651 601"
SLOT_0="512 114"
FIRST_CAMPAIGN="214 150"
SAVE_BUTTON="923 523"  # the side menu's fifth command
EXIT_BUTTON="923 569"  # and its sixth

lit() {
    local b
    b=$(convert "$ARTIFACTS/$1.png" -colorspace Gray -format "%[fx:mean]" info:)
    awk -v b="$b" 'BEGIN { exit !(b > 0.05) }' || fail "$1 looks black (mean brightness $b)"
}

open_game() {
    start_game
    window=$(wait_for_window "VELTRUM" 30) || fail "no game window appeared"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 1
    for _ in 1 2 3; do key Return; done
    sleep 1
}

# The first start: the welcome hint, the options left with Escape (settings.sav written), quit.
SETTINGS="$SAVE_DIR/settings.sav"
open_game
key Return
click $OPTIONS_BUTTON
key Escape
for _ in $(seq 30); do [ "$(stat -c %s "$SETTINGS" 2>/dev/null)" = 60 ] && break; sleep 0.2; done
[ "$(stat -c %s "$SETTINGS" 2>/dev/null)" = 60 ] || fail "settings.sav was not written on leaving the options"
click $QUIT_BUTTON
expect_clean_exit 15
byte=$(od -An -tu1 -j46 -N1 "$SETTINGS" | tr -d ' ')
[ $((byte & 8)) = 8 ] || fail "the hints are not switched on after a first start"
# The record ends with the CRC-32 of its first 56 bytes (most significant byte first): a patched
# record is sealed again, or the game would take it for a damaged file.
python3 - "$SETTINGS" <<'PY' || fail "could not switch the hints off in settings.sav"
import sys, zlib
path = sys.argv[1]
record = bytearray(open(path, "rb").read())
record[46] &= ~8 & 0xFF
record[56:60] = zlib.crc32(bytes(record[:56])).to_bytes(4, "big")
open(path, "wb").write(record)
PY

open_game
click $CAMPAIGN_BUTTON
shot e2e_slots
lit e2e_slots
click $SLOT_0
shot e2e_campaign_list
# The first click chooses the campaign, the second starts it.
click $FIRST_CAMPAIGN
click $FIRST_CAMPAIGN
sleep 2
game_alive || fail "the game ended while the campaign loaded"
# The nation card and the briefing, each closed with Enter.
for _ in 1 2; do key Return; done
shot e2e_campaign_map
lit e2e_campaign_map
[ -e "$SAVE_DIR/slot0.sav" ] && fail "slot0.sav exists before the save"
click $SAVE_BUTTON
shot e2e_saved
key Return
[ -s "$SAVE_DIR/slot0.sav" ] || fail "the side menu's save wrote no slot0.sav"
cp "$SAVE_DIR/slot0.sav" "$WORK/saved.sav"
click $EXIT_BUTTON
key Return
sleep 1
game_alive || fail "the game ended when the campaign was left"
click $CAMPAIGN_BUTTON
shot e2e_slots_filled
click $SLOT_0 # marked
click $SLOT_0 # continued
sleep 2
game_alive || fail "the game ended while the saved game loaded"
shot e2e_continued_briefing
key Return # the briefing of the continued game
shot e2e_continued
lit e2e_continued
cmp -s "$SAVE_DIR/slot0.sav" "$WORK/saved.sav" || fail "continuing rewrote the slot"
key Escape
key Return
sleep 1
click $QUIT_BUTTON
expect_clean_exit 15
echo "campaign slots: ok"
