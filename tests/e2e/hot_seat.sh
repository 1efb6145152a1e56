#!/usr/bin/env bash
# A hot-seat game set up in the real program: Multiplayer, the hot-seat button, the first empty
# save slot, the set-up with the allied-players box ticked and the third campaign chosen, the map
# with the two players' nation card, and the first player's turn ended, which autosaves into the
# slot. Screenshots of the set-up, of the map's first card and of the map are kept.
source "$(dirname "$0")/lib.bash"
write_launcher_ini
SETTINGS="$SAVE_DIR/settings.sav"
SLOT="$SAVE_DIR/slot0.sav"

# Pixel positions on the 1024 x 768 window.
MULTIPLAYER_BUTTON="651 248"
HOT_SEAT_BUTTON="476 254"
FIRST_SLOT="512 114"
ALLIANCE_BOX="547 411"
THIRD_CAMPAIGN="215 184"

open_main_menu
# The first run's welcome hint.
key Return

click $MULTIPLAYER_BUTTON
click $HOT_SEAT_BUTTON
click $FIRST_SLOT
click $ALLIANCE_BOX
xdotool mousemove --window "$window" $THIRD_CAMPAIGN || fail "could not point at the campaign"
sleep 0.5
shot hot_seat_set_up_e2e
click $THIRD_CAMPAIGN # chosen
click $THIRD_CAMPAIGN # started
sleep 3
shot hot_seat_first_card_e2e
[ -e "$SLOT" ] && fail "slot 0 written before a turn was played"

# Enter takes the two nations, closes the briefing and the hints, asks "End Turn?" and confirms
# it: the autosave writes the slot.
for _ in $(seq 20); do
    [ -s "$SLOT" ] && break
    key Return
done
for _ in $(seq 30); do [ "$(stat -c %s "$SLOT" 2>/dev/null)" = 2886 ] && break; sleep 0.2; done
[ "$(stat -c %s "$SLOT" 2>/dev/null)" = 2886 ] ||
    { cat "$WORK/game.log" >&2; fail "the first turn's autosave did not write slot 0"; }
[ "$(stat -c %s "$SETTINGS")" = 60 ] || fail "settings.sav was not written with the slot"
sleep 2
shot hot_seat_map_e2e

"$XCLOSE" "$window" || fail "could not send the close request"
expect_clean_exit 30
echo "hot seat: ok"
