#!/usr/bin/env bash
# End to end: a 360-month comparison table printed by the real binary on continuous
# paper. MORVALE_PRINTER names the file the report is appended to; it must equal the
# golden printer file of the listing tests, byte for byte.
set -euo pipefail
binary=$(realpath "$1")
golden="${MORVALE_SOURCE_DIR:?}/tests/amortization/golden/comparison_360_printed.txt"
source "$(dirname "$0")/program_lib.sh"
work=$PROGRAM_WORK

start_program "$work" "MORVALE_PRINTER='$work/report.prn' '$binary'"
to_menu
keys 1
wait_for "ACCELERATED LOAN COMPARISON TABLE"
sleep 0.3
# Loan number none, 100,000.00 at 10 % for 30 years, by payment number from 11/92,
# printed on continuous paper, 100.00 extra a month.
keys Enter 100000 Enter 10 Enter 30 Enter 3 Enter 11 92 Y N 100 Enter F2
wait_for "Press ENTER to continue"
for _ in $(seq 20); do
  keys Enter
done
wait_for "Enter 1 to Calc new values"
keys m
wait_for "SELECT 1 - 4 ==>"
keys Escape
wait_for "exit=0"

[ -f "$work/report.prn" ] || fail "no printer file written"
if ! cmp -s "$work/report.prn" "$golden"; then
  diff "$golden" "$work/report.prn" | head -20
  fail "printer file differs from $golden"
fi
echo "PASS"
