#!/usr/bin/env bash
# End to end: printers that fail or take nothing, and what the program says about
# them on stderr once the terminal is restored: a print command's own error and exit
# status, and output appended to MORVALE.PRN.
set -euo pipefail
binary=$(realpath "$1")
source "$(dirname "$0")/program_lib.sh"
source "$(dirname "$0")/printer_lib.sh"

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
