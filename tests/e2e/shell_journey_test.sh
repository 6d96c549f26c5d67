#!/usr/bin/env bash
# End to end: the real binary in an 80x25 tmux window. Start, welcome, menu, type a
# loan, F3 shows the payment, Esc back to the menu, Esc ends with status 0, and the
# terminal is left as it was found.
set -euo pipefail
binary=$(realpath "$1")
source "$(dirname "$0")/program_lib.sh"

start_program "$PROGRAM_WORK" \
  "'$binary'; status=\$?; stty -a | tr -s ' ' | grep -o -- '-\?icanon'; (exit \$status)"
wait_for "Welcome to the"
to_menu
tm send-keys -t m 1
wait_for "ACCELERATED LOAN COMPARISON TABLE"
sleep 0.3
keys Enter 100000 Enter 10.5 Enter 30 F3
wait_for "914.74"
screen | grep -F "Monthly Payment" | grep -qF "914.74" || fail "payment not on the Monthly Payment row"
leave_from_entry
# Cooked mode is back after the program has gone.
screen | grep -qx "icanon" || fail "terminal not restored to canonical mode"
echo "PASS"
