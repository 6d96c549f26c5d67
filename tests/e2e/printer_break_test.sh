#!/usr/bin/env bash
# End to end: Ctrl+C and Y while a print command that never ends holds the
# printout: the program leaves at once and says on stderr what became of the command.
set -euo pipefail
binary=$(realpath "$1")
source "$(dirname "$0")/program_lib.sh"
source "$(dirname "$0")/printer_lib.sh"

# Ctrl+C while the program waits for such a command: the break prompt at once, and Y
# leaves at once, ending the command.
run_with "|cat > /dev/null; sleep 60"
print_documentation
wait_for "THE GUIDE"
keys m
sleep 1
tm send-keys -t m C-c
sleep 0.5
screen | grep -qF "You've pressed CNTRL BREAK" || fail "no break prompt while the printer is waited for"
start=$(date +%s%N)
tm send-keys -t m y
wait_for "SELECT 1 - 4 ==>"  # the menu is drawn in a wipe of its own
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[ "$elapsed_ms" -lt 3000 ] || fail "Y at the break prompt took $elapsed_ms ms to leave"
leave_program
joined | grep -qF "morvale: printer command 'cat > /dev/null; sleep 60' was ended before it finished" \
  || fail "no message about the command ended by the break"

# Ctrl+C and Y on a page of a printout to such a command: the program leaves at once
# without waiting for the command, which has its job so far and is waited for at exit.
run_with "|cat > /dev/null; sleep 60"
print_documentation
wait_for "THE GUIDE"
tm send-keys -t m C-c
wait_for "You've pressed CNTRL BREAK"
start=$(date +%s%N)
tm send-keys -t m y
wait_for "SELECT 1 - 4 ==>"
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[ "$elapsed_ms" -lt 3000 ] || fail "Y on a printed page took $elapsed_ms ms to leave"
leave_program
joined | grep -qF "morvale: printer command 'cat > /dev/null; sleep 60' had not finished after 3 seconds; ended it" \
  || fail "no message about the command left to end"
echo "PASS"
