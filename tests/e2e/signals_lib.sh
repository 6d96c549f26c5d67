# Shared helpers of the signal end-to-end tests: the program started on its loan entry
# screen in a tmux pane, and the check that a signal left the terminal as it was found.
# Sourced after tmux_lib.sh, with $BINARY set.
RUN_DIR="$WORK/cwd"
mkdir -p "$RUN_DIR"
cd "$RUN_DIR"

NOTICE="Morvale needs a terminal of at least 80 columns and 25 rows"

# The program on the loan entry screen with an amount typed.
start_on_loan_entry() {
  start_pane 80 25 env TERM=tmux-256color LC_ALL=C.UTF-8 "$BINARY"
  wait_for "Press any key to continue" || { fail "$1: no welcome screen"; return 1; }
  tm send-keys -t e2e x
  wait_for "SELECT 1 - 4 ==>" || { fail "$1: no menu"; return 1; }
  tm send-keys -t e2e 1
  wait_for "ACCELERATED LOAN COMPARISON TABLE" || { fail "$1: no loan entry screen"; return 1; }
  tm send-keys -t e2e Enter
  tm send-keys -t e2e 123456 Enter
  wait_for "123,456.00" || { fail "$1: the amount did not show"; return 1; }
  screen_text > "$WORK/screen.before"
}

same_screen() { screen_text | cmp -s - "$WORK/screen.before"; }

check_restored() {
  local how=$1
  wait_until program_done || { fail "$how: the program did not end"; return; }
  [ "$(program_status)" = 1 ] || fail "$how: status $(program_status), expected 1"
  cmp -s "$WORK/stty.before" "$WORK/stty.after" || fail "$how: tty modes changed"
  [ "$(pane_flag alternate_on)" = 0 ] || fail "$how: alternate screen left on"
  [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "$how: mouse reporting left on"
  [ "$(pane_flag cursor_flag)" = 1 ] || fail "$how: cursor left hidden"
}
