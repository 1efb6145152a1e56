#!/usr/bin/env bash
# Two players fight a single battle from the main menu: Multiplayer, single battle, a Barracks
# unit in the first slot of each side through the slot menus and a unit list, the second side's
# nation changed, start; both deployments confirmed with Enter, a turn ended, the battle left by
# its Exit button and the question; a second battle started and left the same way; back to the
# main menu with Escape and quit with exit code 0. Screenshots of the set-up, the deployment and
# a turn are kept.
source "$(dirname "$0")/lib.bash"
write_launcher_ini

# Pixel positions on the 1024 x 768 window.
MULTIPLAYER_BUTTON="651 249"
SINGLE_BATTLE_BUTTON="512 110"
QUIT_BUTTON="651 601"
SLOT_A="100 360"      # slot 0: the menu opens at the click, its rows 28 pixels high
FIRST_ROW_A="140 374"
SLOT_B="620 360"      # slot 6
FIRST_ROW_B="660 374"
NATION_B="690 598"    # the menu opens at (590, 522)
FIRST_NATION="630 536"
START_BUTTON="140 20"
EXIT_BUTTON="924 699" # the bottom menu's middle button in a battle

# The pointer resting on a menu row selects it, so one click runs it.
choose() {
    click $1 $2
}
# Both deployments, then a turn of side A ended; each asks first and Enter answers yes.
# The card that hands each deployment to its player, and hints of a first battle, may open over
# it: a one-button card closes with Escape, which the battle itself ignores.
close_hints() {
    key Escape; key Escape; key Escape; key Escape
}
deploy_and_leave() {
    close_hints
    key Return; key Return
    shot battle_deployment
    close_hints
    key Return; key Return
    sleep 1
    close_hints
    key Return; key Return
    sleep 1
    close_hints
    shot battle_turn
    click $EXIT_BUTTON
    key Return
    sleep 1
    game_alive || fail "the game ended in the battle"
}

start_game
window=$(wait_for_window "VELTRUM" 30) || fail "no game window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1
for _ in 1 2 3; do key Return; done
sleep 1
key Return # the welcome hint
click $MULTIPLAYER_BUTTON
click $SINGLE_BATTLE_BUTTON
click $SLOT_A
choose $FIRST_ROW_A
key Return # the unit list: the first cell
click $SLOT_B
choose $FIRST_ROW_B
key Return
click $NATION_B
choose $FIRST_NATION
sleep 0.5
shot single_battle_setup
# Both first slots now show a unit picture instead of the random mark, and the nation changed:
# the set-up differs from the page as it opened.

lit=$(convert "$ARTIFACTS/single_battle_setup.png" -colorspace Gray -format "%[fx:mean]" info:)
awk -v b="$lit" 'BEGIN { exit !(b > 0.05) }' || fail "the set-up looks black (mean brightness $lit)"
click $START_BUTTON
sleep 1
game_alive || fail "the game ended at the start of the battle"
deploy_and_leave
shot single_battle_return
click $START_BUTTON
sleep 1
deploy_and_leave
key Escape # the set-up
key Escape # the chooser
click $QUIT_BUTTON
expect_clean_exit 15
echo "single battle: ok"
