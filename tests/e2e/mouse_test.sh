#!/usr/bin/env bash
# End to end: mouse clicks reach the real binary as xterm SGR reports. A click in a field
# puts the cursor there, and a click on the on-screen F3 key computes the payment.
set -euo pipefail
binary=$(realpath "$1")
source "$(dirname "$0")/program_lib.sh"

# click ROW COL: a left press and release at a cell, as a terminal reports them.
click() {
  tm send-keys -t m -l $'\e[<0;'"$2;$1"'M'
  sleep 0.05
  tm send-keys -t m -l $'\e[<0;'"$2;$1"'m'
  sleep 0.3
}

start_program "$PROGRAM_WORK" "'$binary'"
to_menu
keys 1
wait_for "ACCELERATED LOAN COMPARISON TABLE"
sleep 0.3
# Amount and rate typed; the cursor then waits in YEARS.
keys Enter 100000 Enter 10.5 Enter
click 7 24
keys 5
screen | grep -F "Loan Number" | grep -qE "Loan Number +5 " || fail "the click did not put the cursor in the loan number"
click 11 19
keys 30
screen | grep -F "Years" | grep -qE "Years +30 " || fail "the click did not put the cursor in the years"
click 24 5
wait_for "914.74"
tm send-keys -t m Escape
wait_for "Do you want to Return to Menu Y/N"
keys y
wait_for "SELECT 1 - 4 ==>"
keys Escape
wait_for "exit=0"
echo "PASS"
