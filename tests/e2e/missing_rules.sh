#!/usr/bin/env bash
# The real game on a copy of the data folder without its Root package (the rules): start-up shows
# a message box naming the rules file, shows no screen once it is answered, and the game ends with
# an exit code other than 0.
source "$(dirname "$0")/lib.bash"
write_launcher_ini

COPY="$WORK/data"
mkdir -p "$COPY"
for entry in "$DATA_DIR"/*; do
    [ "$(basename "$entry")" = Root ] || cp -r "$entry" "$COPY/"
done
[ -e "$COPY/Root" ] && fail "the copy still has the rules"
DATA_DIR=$COPY

start_game
box=$(wait_for_named_window "Data file error" 30) || { cat "$WORK/game.log" >&2; fail "no message box appeared"; }
import -window root "$ARTIFACTS/missing_rules.png" 2>/dev/null || true
grep -q "test.sch" "$WORK/game.log" || fail "the message does not name the rules file"
xdotool key --window "$box" Return || fail "could not answer the box"
expect_failed_exit 10
grep -q "Sanitizer" "$WORK/game.log" && { cat "$WORK/game.log" >&2; fail "a sanitizer reported an error"; }
[ "$EXIT_CODE" = 1 ] || fail "exit code $EXIT_CODE, expected the rules failure's 1"
echo "missing rules: ok"
