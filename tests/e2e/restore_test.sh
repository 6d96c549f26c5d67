# Whatever ends the program, the terminal is given back as it was: tty modes unchanged
# (stty -g), no alternate screen, no mouse reporting, the cursor visible, keypad mode off.
source "$(dirname "$0")/tmux_lib.sh"

check_restored() {
  local how=$1
  wait_until program_done || { fail "$how: keycheck did not end"; return; }
  cmp -s "$WORK/stty.before" "$WORK/stty.after" ||
    fail "$how: tty modes changed: $(cat "$WORK/stty.before") -> $(cat "$WORK/stty.after")"
  [ "$(pane_flag alternate_on)" = 0 ] || fail "$how: alternate screen left on"
  [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "$how: mouse reporting left on"
  [ "$(pane_flag cursor_flag)" = 1 ] || fail "$how: cursor left hidden"
  [ "$(pane_flag keypad_cursor_flag)" = 0 ] || fail "$how: cursor keys left in application mode"
}

start_keycheck() {
  start_pane 80 25 env TERM=tmux-256color LC_ALL=C.UTF-8 "$KEYCHECK"
  wait_for "Press Esc twice" || fail "$1: keycheck did not start"
  # The program really changed the modes, so the checks below can tell.
  [ "$(pane_flag alternate_on)" = 1 ] || fail "$1: keycheck runs without the alternate screen"
  [ "$(pane_flag mouse_any_flag)" = 1 ] || fail "$1: keycheck runs without mouse reporting"
}

# The orderly ways out: Esc twice, and the signals that ask the program to end.
start_keycheck "Esc"
tm send-keys -t e2e Escape
wait_for "Press Esc again" 3
tm send-keys -t e2e Escape
check_restored "Esc Esc"
[ "$(program_status)" = 0 ] || fail "Esc Esc: status $(program_status)"

for sig in TERM HUP QUIT INT; do
  start_keycheck "SIG$sig"
  pid=$(program_pid) || { fail "SIG$sig: no pid"; continue; }
  kill -s "$sig" "$pid"
  check_restored "SIG$sig"
  # The program ends promptly, having unwound (status 1 for "terminal closed").
  [ "$(program_status)" = 1 ] || fail "SIG$sig: status $(program_status), expected 1"
done

# A crash: the terminal is restored from the signal handler and the signal is re-raised.
for sig in SEGV ABRT; do
  start_keycheck "SIG$sig"
  pid=$(program_pid) || { fail "SIG$sig: no pid"; continue; }
  kill -s "$sig" "$pid"
  check_restored "SIG$sig"
  status=$(program_status)
  [ "$status" -gt 128 ] && [ "$(kill -l $((status - 128)))" = "$sig" ] ||
    fail "SIG$sig: status $status, expected death by SIG$sig"
done

# The window closes: the program gets SIGHUP and a dead tty and leaves at once.
start_keycheck "closed window"
pid=$(program_pid)
tm kill-pane -t e2e
gone() { ! kill -0 "$pid" 2>/dev/null; }
wait_until gone || fail "closed window: keycheck still running"
finish
