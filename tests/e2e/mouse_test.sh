#!/usr/bin/env bash
# End to end: mouse clicks reach the real binary as the terminal reports them. A click in
# a field puts the cursor there, and a click on the on-screen F3 key computes the payment.
# Under tmux and screen descriptions (which ask for the older X10 reports) the program
# still has the terminal send SGR reports, as under xterm's; a terminal not known to
# speak SGR is left with X10.
set -euo pipefail
binary=$(realpath "$1")
source "$(dirname "$0")/program_lib.sh"

# x10 N: the character of an X10 report's value N (32 + N).
x10() { printf "\\$(printf %o $((32 + $1)))"; }

# click ROW COL: a left press and release at a cell, in the form the test runs with.
click() {
  if [ "$form" = sgr ]; then
    tm send-keys -t m -l $'\e[<0;'"$2;$1"'M'
    sleep 0.05
    tm send-keys -t m -l $'\e[<0;'"$2;$1"'m'
  else
    # ESC [ M, then the button (3: released), the column and the row.
    tm send-keys -t m -l $'\e[M'"$(x10 0)$(x10 "$2")$(x10 "$1")"
    sleep 0.05
    tm send-keys -t m -l $'\e[M'"$(x10 3)$(x10 "$2")$(x10 "$1")"
  fi
  sleep 0.3
}

# TERM, the form of the reports, and whether tmux is asked for SGR reports (1) or not (0).
for run in "xterm-256color sgr 1" "tmux-256color sgr 1" "screen-256color sgr 1" \
  "rxvt-unicode-256color x10 0"; do
  read -r PROGRAM_TERM form sgr <<<"$run"
  start_program "$PROGRAM_WORK" "'$binary'"
  to_menu
  keys 1
  wait_for "ACCELERATED LOAN COMPARISON TABLE"
  sleep 0.3
  asked=$(tm display -p -t m '#{mouse_sgr_flag}')
  [ "$asked" = "$sgr" ] || fail "TERM=$PROGRAM_TERM: SGR mouse reports asked: $asked, not $sgr"
  # Amount and rate typed; the cursor then waits in YEARS.
  keys Enter 100000 Enter 10.5 Enter
  click 7 24
  keys 5
  screen | grep -F "Loan Number" | grep -qE "Loan Number +5 " ||
    fail "TERM=$PROGRAM_TERM: the click did not put the cursor in the loan number"
  click 11 19
  keys 30
  screen | grep -F "Years" | grep -qE "Years +30 " ||
    fail "TERM=$PROGRAM_TERM: the click did not put the cursor in the years"
  click 24 5
  wait_for "914.74"
  leave_from_entry
  # Leaving, the program turns the reports off again.
  [ "$(tm display -p -t m '#{mouse_sgr_flag}#{mouse_standard_flag}')" = "00" ] ||
    fail "TERM=$PROGRAM_TERM: mouse reporting left on"
done
echo "PASS"
