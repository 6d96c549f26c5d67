#!/usr/bin/env bash
# End to end: Ctrl+C in the real binary shows the break prompt; "n" takes it away and
# the menu goes on; Ctrl+C answered "y" on the loan entry screen leads to the menu.
set -euo pipefail

binary=$(realpath "$1")
sock="morvale-break-$$"
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

tm() { tmux -L "$sock" "$@"; }
screen() { tm capture-pane -p -t m; }
fail() { echo "FAIL: $*"; echo "--- screen ---"; screen; exit 1; }
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never showed: $1"
}
wait_gone() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  fail "still showing: $1"
}

cd "$work"
tm -f /dev/null new-session -d -s m -x 80 -y 25 "env TERM=xterm-256color '$binary'; echo \"exit=\$?\"; sleep 30"
tm set -g escape-time 0

wait_for "Press any key to continue.."
tm send-keys -t m x
wait_for "SELECT 1 - 4 ==>"
tm send-keys -t m C-c
wait_for "You've pressed CNTRL BREAK  - Some Data may be lostReset anyway  Y/N"
tm send-keys -t m n
wait_gone "CNTRL BREAK"
screen | grep -qF "SELECT 1 - 4 ==>" || fail "menu changed after n"

tm send-keys -t m 2
wait_for "ACCELERATED AMORTIZATION TABLE"
tm send-keys -t m C-c
wait_for "CNTRL BREAK"
tm send-keys -t m y
wait_for "SELECT 1 - 4 ==>"
tm send-keys -t m Escape
wait_for "exit=0"
echo "PASS"
