#!/usr/bin/env bash
# End to end: the real binary in an 80x25 tmux window. Start, welcome, menu, type a
# loan, F3 shows the payment, Esc back to the menu, Esc ends with status 0, and the
# terminal is left as it was found.
set -euo pipefail

binary=$(realpath "$1")
sock="morvale-shell-$$"
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

tm() { tmux -L "$sock" "$@"; }
screen() { tm capture-pane -p -t m; }
fail() { echo "FAIL: $*"; echo "--- screen ---"; screen; exit 1; }
# Waits until the pane shows the text (a fixed string), up to 10 s.
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never showed: $1"
}

cd "$work"
tm -f /dev/null new-session -d -s m -x 80 -y 25 \
  "env TERM=xterm-256color '$binary'; echo \"exit=\$?\"; stty -a | tr -s ' ' | grep -o -- '-\?icanon' ; sleep 30"
tm set -g escape-time 0

wait_for "Press any key to continue.."
wait_for "Welcome to the"
tm send-keys -t m x
wait_for "SELECT 1 - 4 ==>"
tm send-keys -t m 1
wait_for "ACCELERATED LOAN COMPARISON TABLE"
sleep 0.3
tm send-keys -t m Enter
sleep 0.2
tm send-keys -t m 100000 Enter
sleep 0.2
tm send-keys -t m 10.5 Enter
sleep 0.2
tm send-keys -t m 30
sleep 0.2
tm send-keys -t m F3
wait_for "914.74"
screen | grep -F "Monthly Payment" | grep -qF "914.74" || fail "payment not on the Monthly Payment row"
tm send-keys -t m Escape
wait_for "Do you want to Return to Menu Y/N"
tm send-keys -t m y
wait_for "SELECT 1 - 4 ==>"
tm send-keys -t m Escape
wait_for "exit=0"
# Cooked mode is back after the program has gone.
screen | grep -qx "icanon" || fail "terminal not restored to canonical mode"
echo "PASS"
