#!/usr/bin/env bash
# End to end: printers that fail, take nothing or never end, and what the program says
# about them on stderr once the terminal is restored: a print command's own error and
# exit status, a command it had to end on leaving, and output appended to MORVALE.PRN.
set -euo pipefail
binary=$(realpath "$1")
source "$(dirname "$0")/program_lib.sh"
work=$PROGRAM_WORK
printf 'THE GUIDE\r\nsecond line\r\nEND\r\n' > "$work/MORVAL.DOC"

# run_with DESTINATION: starts the program in $work with MORVALE_PRINTER set to the
# destination (unset when it is "-").
run_with() {
  {
    echo '#!/bin/sh'
    if [ "$1" = "-" ]; then echo 'unset MORVALE_PRINTER'; else printf 'MORVALE_PRINTER=%q; export MORVALE_PRINTER\n' "$1"; fi
    printf 'exec %q\n' "$binary"
  } > "$work/run.sh"
  chmod +x "$work/run.sh"
  start_program "$work" "'$work/run.sh'"
  to_menu
}

# print_documentation: from the menu, prints the documentation on continuous paper.
print_documentation() {
  keys 4
  wait_for "Press any key to continue"
  keys a
  wait_for "Press   D   to read the Documentation File"
  keys d
  wait_for "Press enter to continue or M to return to Menu"
  keys Enter
  wait_for "1 to print it to a printer"
  keys 1
  wait_for "1 to print 1 sheet at a time"
  keys Enter
}

# wait_long TEXT SECONDS: wait_for with a longer limit.
wait_long() {
  local _
  for _ in $(seq $(($2 * 20))); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "never showed within $2 s: $1"
}

# leave_program: from the menu, Esc, and the pane's lines once the program has ended.
leave_program() {
  keys Escape
  wait_for "exit=0"
}

not_ready="PRINTER NOT READY"
# The pane with wrapped lines joined: the messages are longer than a row.
joined() { tm capture-pane -p -J -t m; }

# A command that fails: its own words and exit status after the program has ended.
run_with "|cat > '$work/got'; echo 'lp: No default destination' >&2; exit 1"
print_documentation
wait_for "THE GUIDE"
keys m
wait_for "$not_ready"
grep -q "THE GUIDE" "$work/got" || fail "the command did not get the job"
keys Enter  # the whole job again, to a new command, which fails again
wait_for "$not_ready"
keys r
wait_gone "$not_ready"
wait_for "SELECT 1 - 4 ==>"
leave_program
joined | grep -qF "morvale: printer command 'cat > '$work/got'; echo 'lp: No default destination' >&2; exit 1' failed (exit 1): lp: No default destination" \
  || fail "no printer command message after exit"
[ "$(joined | grep -c 'failed (exit 1)')" = 1 ] || fail "the same failure told more than once"

# A FIFO that nobody reads: not ready at once, R returns.
mkfifo "$work/fifo"
run_with "$work/fifo"
print_documentation
wait_for "$not_ready"
keys Enter
wait_for "$not_ready"
keys r
wait_for "SELECT 1 - 4 ==>"
leave_program

# A command that takes its job and does not end: not ready after ten seconds; Enter
# takes the prompt away at once and gives the job to a new command; R gives the
# printout up and ends the command, so leaving waits for nothing, and says so.
run_with "|cat > /dev/null; sleep 60"
print_documentation
wait_for "THE GUIDE"
keys m
wait_long "$not_ready" 20
tm send-keys -t m Enter
sleep 0.5
screen | grep -qF "$not_ready" && fail "Enter did not take the prompt away at once"
wait_long "$not_ready" 20
keys r
wait_for "SELECT 1 - 4 ==>"
start=$(date +%s)
leave_program
elapsed=$(( $(date +%s) - start ))
[ "$elapsed" -le 2 ] || fail "leaving took $elapsed s"
joined | grep -qF "morvale: printer command 'cat > /dev/null; sleep 60' was ended before it finished (the printout was given up)" \
  || fail "no message about the command that was ended"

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

# The default printer file: said where the printout went.
run_with -
print_documentation
wait_for "THE GUIDE"
keys m
wait_for "SELECT 1 - 4 ==>"
leave_program
joined | grep -qF "morvale: printed output appended to ./MORVALE.PRN" || fail "no MORVALE.PRN message"
grep -q "THE GUIDE" "$work/MORVALE.PRN" || fail "MORVALE.PRN lacks the documentation"
echo "PASS"
