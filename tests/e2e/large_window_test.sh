#!/usr/bin/env bash
# End to end: in a window larger than 80x25 the screen stands centred (120x40: 20 columns
# and 7 rows in), a resize while the program waits idle redraws it at once, and a mouse
# click lands on the field under the pointer.
set -euo pipefail
binary=$(realpath "$1")
source "$(dirname "$0")/program_lib.sh"

# click ROW COL: a left press and release at a window cell, as a terminal reports them.
click() {
  tm send-keys -t m -l $'\e[<0;'"$2;$1"'M'
  sleep 0.05
  tm send-keys -t m -l $'\e[<0;'"$2;$1"'m'
  sleep 0.3
}

start_program "$PROGRAM_WORK" "'$binary'"
tm set -g window-size manual
to_menu
sleep 0.5  # the menu waits for a key now, with nothing typed
tm resize-window -t m -x 120 -y 40
# The menu's frame starts in column 2 of its screen and on its first row.
for _ in $(seq 200); do
  screen | sed -n 8p | grep -q '^                     ╔═' && break
  sleep 0.05
done
screen | sed -n 8p | grep -q '^                     ╔═' || fail "120x40: the idle menu was not redrawn centred"
screen | head -7 | grep -q '[^ ]' && fail "120x40: something above the screen"
screen | sed -n 33,40p | grep -q '[^ ]' && fail "120x40: something below the screen"
screen | grep -F "SELECT 1 - 4 ==>" | grep -qE '^ {20}' || fail "120x40: menu text not shifted 20 columns"

keys 1
wait_for "ACCELERATED LOAN COMPARISON TABLE"
sleep 0.3
keys Enter 100000 Enter 10.5 Enter
# The loan number field (screen row 7, column 24) under the pointer at window row 14, column 44.
click 14 44
keys 5
screen | grep -F "Loan Number" | grep -qE "Loan Number +5 " || fail "the click did not put the cursor in the loan number"
# A click beside the screen does nothing: the cursor stays in the loan number.
click 2 2
keys 6
screen | grep -F "Loan Number" | grep -qE "Loan Number +56 " || fail "a click beside the screen moved the cursor"
click 18 39
keys 30
screen | grep -F "Years" | grep -qE "Years +30 " || fail "the click did not put the cursor in the years"
# The on-screen F3 key (screen row 24, column 5) computes the payment.
click 31 25
wait_for "914.74"

# Back to 80x25: the screen at the top left again.
tm resize-window -t m -x 80 -y 25
for _ in $(seq 200); do
  screen | head -1 | grep -q '^ ╔═' && break
  sleep 0.05
done
screen | head -1 | grep -q '^ ╔═' || fail "80x25: the screen did not come back to the top left"
leave_from_entry
echo "PASS"
