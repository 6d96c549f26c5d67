#!/usr/bin/env bash
# Signals from outside on the real program, on its loan entry screen: the window shrunk
# to 60x20 and back (SIGWINCH) brings the same screen back; SIGTSTP stops it with the
# terminal given back and SIGCONT (fg) redraws the same screen with keys working; SIGHUP
# and SIGTERM end it with status 1 and the terminal as it was found. (The console's own
# tests cover the same for Ctrl+Z, the crash signals and a closed window on keycheck.)
source "$(dirname "$0")/tmux_lib.sh"
BINARY=$(realpath "$1")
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

# SIGHUP, SIGTERM and every other signal that ends the program (a few of them) on the
# loan entry screen.
for sig in HUP TERM PIPE USR1 USR2 ALRM VTALRM RTMIN; do
  start_on_loan_entry "SIG$sig" || continue
  pid=$(program_pid morvale) || { fail "SIG$sig: no pid"; continue; }
  kill -s "$sig" "$pid"
  check_restored "SIG$sig"
done

# A print command that takes the printed table and never ends: the program waits for
# it (up to ten seconds) when the table is left. SIGTERM or SIGHUP then gives the
# terminal back at once, ends the program within 3 s, ends the command and says so.
for sig in TERM HUP; do
  start_pane 80 25 env TERM=tmux-256color LC_ALL=C.UTF-8 "MORVALE_PRINTER=|sleep 30" "$BINARY"
  wait_for "Press any key to continue" || { fail "printing, SIG$sig: no welcome screen"; continue; }
  tm send-keys -t e2e x
  wait_for "SELECT 1 - 4 ==>" || { fail "printing, SIG$sig: no menu"; continue; }
  tm send-keys -t e2e 1
  wait_for "ACCELERATED LOAN COMPARISON TABLE" || { fail "printing, SIG$sig: no loan entry"; continue; }
  sleep 0.3
  for k in Enter 100000 Enter 10 Enter 30 Enter 3 Enter 11 92 Y N 100 Enter F2; do
    tm send-keys -t e2e "$k"
    sleep 0.1
  done
  for _ in $(seq 20); do
    wait_for "Press ENTER to continue|Enter 1 to Calc new values" || break
    screen_text | grep -q "Enter 1 to Calc new values" && break
    tm send-keys -t e2e Enter
    sleep 0.1
  done
  wait_for "Enter 1 to Calc new values" || { fail "printing, SIG$sig: no end of table"; continue; }
  pid=$(program_pid morvale) || { fail "printing, SIG$sig: no pid"; continue; }
  # The print command leads a process group of its own (its shell and the sleep).
  command_group=$(pgrep -P "$pid" | head -1)
  [ -n "$command_group" ] || fail "printing, SIG$sig: no print command"
  tm send-keys -t e2e M  # leaving the table hands the printout over and waits
  sleep 1
  start=$(date +%s%N)
  kill -s "$sig" "$pid"
  wait_until program_done || { fail "printing, SIG$sig: the program did not end"; continue; }
  elapsed_ms=$((($(date +%s%N) - start) / 1000000))
  [ "$elapsed_ms" -lt 3000 ] || fail "printing, SIG$sig: ending took $elapsed_ms ms"
  check_restored "printing, SIG$sig"
  command_gone() { ! pgrep -g "$command_group" >/dev/null; }
  [ -n "$command_group" ] && ! wait_until command_gone && fail "printing, SIG$sig: the print command still runs"
  screen_text | grep -q "morvale: printer command 'sleep 30' was ended" ||
    fail "printing, SIG$sig: not told that the print command was ended"
done
finish
