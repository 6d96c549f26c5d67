#!/usr/bin/env bash
# End to end: a 360-month comparison table printed by the real binary on continuous
# paper. MORVALE_PRINTER names the file the report is appended to; it must equal the
# golden printer file of the listing tests, byte for byte.
set -euo pipefail

binary=$(realpath "$1")
golden="${MORVALE_SOURCE_DIR:?}/tests/amortization/golden/comparison_360_printed.txt"
sock="morvale-print-$$"
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

tm() { tmux -L "$sock" "$@"; }
screen() { tm capture-pane -p -t m; }
fail() { echo "FAIL: $*"; echo "--- screen ---"; screen; exit 1; }
wait_for() {
  for _ in $(seq 200); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "never showed: $1"
}
# Each key is sent once the previous one has been taken, as a person would type.
keys() {
  for k in "$@"; do
    tm send-keys -t m "$k"
    sleep 0.15
  done
}

cd "$work"
tm -f /dev/null new-session -d -s m -x 80 -y 25 \
  "env TERM=xterm-256color MORVALE_PRINTER='$work/report.prn' '$binary'; echo \"exit=\$?\"; sleep 30"
tm set -g escape-time 0

wait_for "Press any key to continue.."
keys x
wait_for "SELECT 1 - 4 ==>"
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
