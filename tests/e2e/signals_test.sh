#!/usr/bin/env bash
# Signals from outside on the real program, on its loan entry screen: the window shrunk
# to 60x20 and back (SIGWINCH) brings the same screen back; SIGTSTP stops it with the
# terminal given back and SIGCONT (fg) redraws the same screen with keys working, and
# without job control SIGTSTP changes nothing. (The console's own tests cover the same
# for Ctrl+Z, the crash signals and a closed window on keycheck; signals_ending_test.sh
# and signals_printing_test.sh the signals that end the program.)
source "$(dirname "$0")/tmux_lib.sh"
BINARY=$(realpath "$1")
source "$(dirname "$0")/signals_lib.sh"

# SIGWINCH: smaller than 80x25 shows the notice, back at 80x25 the screen is intact.
if start_on_loan_entry "SIGWINCH"; then
  tm resize-window -t e2e -x 60 -y 20
  wait_for "$NOTICE" || fail "60x20: no notice"
  wait_for "This window has 60 columns and 20 rows" || fail "60x20: size not stated"
  tm resize-window -t e2e -x 80 -y 25
  wait_until same_screen || fail "80x25: the loan entry screen did not come back intact"
  tm send-keys -t e2e 10.5 Enter
  wait_for "10.500" || fail "80x25: keys do not arrive after the resize"
  tm send-keys -t e2e Escape
  wait_for "Y/N|MAIN MENU|Main Menu" || fail "Esc on the loan entry screen did not ask"
fi

# SIGTSTP from outside, then SIGCONT (by fg), under a shell with job control.
start_pane 80 25 env TERM=tmux-256color LC_ALL=C.UTF-8 PS1='prompt$ ' bash --norc --noprofile -i
if wait_for 'prompt\$'; then
  tm send-keys -t e2e "cd '$RUN_DIR' && '$BINARY'" Enter
  wait_for "Press any key to continue" || fail "SIGTSTP: no welcome screen"
  tm send-keys -t e2e x
  wait_for "SELECT 1 - 4 ==>" || fail "SIGTSTP: no menu"
  tm send-keys -t e2e 1
  wait_for "ACCELERATED LOAN COMPARISON TABLE" || fail "SIGTSTP: no loan entry screen"
  tm send-keys -t e2e Enter 123456 Enter
  wait_for "123,456.00" || fail "SIGTSTP: the amount did not show"
  screen_text > "$WORK/screen.before"
  tty=$(pane_flag pane_tty)
  pid=$(pgrep -x "$(basename "$BINARY")" -t "${tty#/dev/}" | head -1)
  if [ -n "$pid" ]; then
    stopped() { ps -o stat= -p "$pid" | grep -q T; }
    kill -s TSTP "$pid"
    wait_until stopped || fail "SIGTSTP: the program did not stop"
    wait_for 'Stopped' || fail "SIGTSTP: the shell did not get the terminal back"
    [ "$(pane_flag alternate_on)" = 0 ] || fail "SIGTSTP: alternate screen still on while stopped"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "SIGTSTP: cursor hidden while stopped"
    tm send-keys -t e2e fg Enter
    wait_until same_screen || fail "SIGCONT: the loan entry screen was not redrawn intact"
    tm send-keys -t e2e 10.5 Enter
    wait_for "10.500" || fail "SIGCONT: keys do not arrive"
    kill -s TERM "$pid"
    wait_for 'prompt\$' || fail "SIGTERM after SIGCONT: no shell prompt"
    [ "$(pane_flag alternate_on)" = 0 ] || fail "SIGTERM after SIGCONT: alternate screen left on"
  else
    fail "SIGTSTP: no pid"
  fi
else
  fail "SIGTSTP: no shell prompt"
fi

# Without job control (the program leads its own orphaned group) the kernel discards
# SIGTSTP: the program goes on as it was, and SIGCONT changes nothing either.
if start_on_loan_entry "orphaned SIGTSTP"; then
  pid=$(program_pid morvale) || fail "orphaned SIGTSTP: no pid"
  kill -s TSTP "$pid"
  kill -s CONT "$pid"
  wait_until same_screen || fail "orphaned SIGTSTP: the screen changed"
  tm send-keys -t e2e 10.5 Enter
  wait_for "10.500" || fail "orphaned SIGTSTP: keys do not arrive"
fi
finish
