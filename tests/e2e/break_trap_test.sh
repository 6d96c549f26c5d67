#!/usr/bin/env bash
# End to end: Ctrl+C in the real binary shows the break prompt; "n" takes it away, gives
# back the menu's notice under it and the menu goes on; Ctrl+C answered "y" on the loan
# entry screen leads to the menu.
set -euo pipefail
binary=$(realpath "$1")
source "$(dirname "$0")/program_lib.sh"

start_program "$PROGRAM_WORK" "'$binary'"
to_menu
tm send-keys -t m C-c
wait_for "You've pressed CNTRL BREAK  - Some Data may be lostReset anyway  Y/N"
tm send-keys -t m n
wait_gone "CNTRL BREAK"
screen | grep -qF "SELECT 1 - 4 ==>" || fail "menu changed after n"
screen | grep -qF "Morvale - report problems in the project's issue tracker (README)." ||
  fail "the notice under the prompt was not given back"

tm send-keys -t m 2
wait_for "ACCELERATED AMORTIZATION TABLE"
tm send-keys -t m C-c
wait_for "CNTRL BREAK"
tm send-keys -t m y
wait_for "SELECT 1 - 4 ==>"
tm send-keys -t m Escape
wait_for "exit=0"
echo "PASS"
