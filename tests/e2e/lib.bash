# Shared steps of the end-to-end scripts: a private save folder, starting the game, waiting for
# windows and for the process to end.
set -u
GAME_EXE=$1
DATA_DIR=$2
XCLOSE=$3
ARTIFACTS="${VELTRUM_ARTIFACTS:-$(dirname "$DATA_DIR")/test-artifacts}"
mkdir -p "$ARTIFACTS" "$DATA_DIR"
WORK=$(mktemp -d)
export XDG_DOCUMENTS_DIR="$WORK/Documents"
SAVE_DIR="$XDG_DOCUMENTS_DIR/My Games/VELTRUM Orvantis"
mkdir -p "$SAVE_DIR"
GAME_PID=
# The clicks move the X pointer into the game's window; it goes back to the screen's far corner,
# out of the way of the windows of other tests.
trap 'xdotool mousemove 10000 10000 2>/dev/null || true' EXIT
# The whole program unloads the system's OpenGL driver when its window goes; what the driver kept
# can then no longer be named, so no suppression by library can cover it. Leaks are checked by the
# unit tests, which keep the driver loaded; here AddressSanitizer and UBSan still watch the run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"

# True while the game runs (an ended but not yet reaped process counts as ended).
game_alive() {
    [ -n "$GAME_PID" ] && [ -r "/proc/$GAME_PID/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$GAME_PID/status"
}

fail() {
    echo "FAIL: $*" >&2
    [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null
    exit 1
}

write_launcher_ini() {
    printf 'Fullscreen FALSE\nEnableSound TRUE\n' >"$SAVE_DIR/LAUNCHER.INI"
}

start_game() {
    (cd "$DATA_DIR" && exec "$GAME_EXE") >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
}

# Prints the id of the first visible window whose name matches $1, waiting up to $2 seconds.
wait_for_window() {
    local name=$1 seconds=$2 id
    for _ in $(seq $((seconds * 10))); do
        id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        game_alive || return 1
        sleep 0.1
    done
    return 1
}

# Prints the id of the window named exactly $1 (a system message box: xdotool cannot match its
# UTF-8 name), waiting up to $2 seconds.
wait_for_named_window() {
    local name=$1 seconds=$2 id
    for _ in $(seq $((seconds * 10))); do
        id=$(xwininfo -name "$name" 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
        [ -n "$id" ] && { echo "$id"; return 0; }
        game_alive || return 1
        sleep 0.1
    done
    return 1
}

# Waits up to $1 seconds for the game to end and keeps its exit code in EXIT_CODE.
EXIT_CODE=
wait_for_exit() {
    local seconds=$1
    for _ in $(seq $((seconds * 10))); do
        game_alive || break
        sleep 0.1
    done
    game_alive && fail "the game did not end within $seconds s"
    EXIT_CODE=0
    wait "$GAME_PID" || EXIT_CODE=$?
    GAME_PID=
}

# Waits up to $1 seconds for the game to end and checks that its exit code is 0.
expect_clean_exit() {
    wait_for_exit "$1"
    [ "$EXIT_CODE" = 0 ] || { cat "$WORK/game.log" >&2; fail "exit code $EXIT_CODE, expected 0"; }
}

# Waits up to $1 seconds for the game to end and checks that its exit code is not 0.
expect_failed_exit() {
    wait_for_exit "$1"
    [ "$EXIT_CODE" != 0 ] || { cat "$WORK/game.log" >&2; fail "exit code 0, expected a failure"; }
}

# Input and screenshots in the game's window ($window): a left click at pixel ($1, $2) then
# CLICK_SETTLE seconds for the game to act; a key and 0.7 s; a screenshot kept as $1.png.
CLICK_SETTLE=${CLICK_SETTLE:-0.5}
click() {
    xdotool mousemove --window "$window" $1 $2 sleep 0.3 mousedown 1 sleep 0.2 mouseup 1 || fail "click at $1 $2"
    sleep "$CLICK_SETTLE"
}
key() {
    xdotool key --window "$window" "$1" || fail "could not press $1"
    sleep 0.7
}
shot() {
    import -window "$window" "$ARTIFACTS/$1.png" 2>/dev/null || fail "no screenshot $1"
}

# A first start up to the main menu: the game window ($window), the three logos skipped with
# Enter, and the menu's save folder with its settings.sav. The first run's welcome hint is left
# open over the menu.
open_main_menu() {
    start_game
    window=$(wait_for_window "VELTRUM" 30) || fail "no game window appeared"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 1
    for _ in 1 2 3; do key Return; done
    for _ in $(seq 50); do [ -e "$SAVE_DIR/settings.sav" ] && break; sleep 0.2; done
    [ -e "$SAVE_DIR/settings.sav" ] || { cat "$WORK/game.log" >&2; fail "the main menu did not set up settings.sav"; }
    sleep 1
}
