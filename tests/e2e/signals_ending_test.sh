#!/usr/bin/env bash
# Signals from outside that end the real program on its loan entry screen: SIGHUP,
# SIGTERM and the others that end it give status 1 and the terminal as it was found.
source "$(dirname "$0")/tmux_lib.sh"
BINARY=$(realpath "$1")
source "$(dirname "$0")/signals_lib.sh"

# SIGHUP, SIGTERM and every other signal that ends the program (a few of them) on the
# loan entry screen.
for sig in HUP TERM PIPE USR1 USR2 ALRM VTALRM RTMIN; do
  start_on_loan_entry "SIG$sig" || continue
  pid=$(program_pid morvale) || { fail "SIG$sig: no pid"; continue; }
  kill -s "$sig" "$pid"
  check_restored "SIG$sig"
done
finish
