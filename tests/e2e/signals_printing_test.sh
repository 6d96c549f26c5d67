#!/usr/bin/env bash
# SIGTERM and SIGHUP while the real program waits for a print command that never ends:
# the terminal given back at once, the program ended within 3 s, the command ended and
# the user told.
source "$(dirname "$0")/tmux_lib.sh"
BINARY=$(realpath "$1")
source "$(dirname "$0")/signals_lib.sh"

# A print command that takes the printed table and never ends: the program waits for
# it (up to ten seconds) when the table is left. SIGTERM or SIGHUP then gives the
# terminal back at once, ends the program within 3 s, ends the command and says so.
for sig in TERM HUP; do
  start_pane 80 25 env TERM=tmux-256color LC_ALL=C.UTF-8 "MORVALE_PRINTER=|sleep 30" "$BINARY"
  wait_for "Press any key to continue" || { fail "printing, SIG$sig: no welcome screen"; continue; }
  tm send-keys -t e2e x
  wait_for "SELECT 1 - 4 ==>" || { fail "printing, SIG$sig: no menu"; continue; }
  tm send-keys -t e2e 1
  wait_for "ACCELERATED LOAN COMPARISON TABLE" || { fail "printing, SIG$sig: no loan entry"; continue; }
  sleep 0.3
  for k in Enter 100000 Enter 10 Enter 30 Enter 3 Enter 11 92 Y N 100 Enter F2; do
    tm send-keys -t e2e "$k"
    sleep 0.1
  done
  for _ in $(seq 20); do
    wait_for "Press ENTER to continue|Enter 1 to Calc new values" || break
    screen_text | grep -q "Enter 1 to Calc new values" && break
    tm send-keys -t e2e Enter
    sleep 0.1
  done
  wait_for "Enter 1 to Calc new values" || { fail "printing, SIG$sig: no end of table"; continue; }
  pid=$(program_pid morvale) || { fail "printing, SIG$sig: no pid"; continue; }
  # The print command leads a process group of its own (its shell and the sleep).
  command_group=$(pgrep -P "$pid" | head -1)
  [ -n "$command_group" ] || fail "printing, SIG$sig: no print command"
  tm send-keys -t e2e M  # leaving the table hands the printout over and waits
  sleep 1
  start=$(date +%s%N)
  kill -s "$sig" "$pid"
  wait_until program_done || { fail "printing, SIG$sig: the program did not end"; continue; }
  elapsed_ms=$((($(date +%s%N) - start) / 1000000))
  [ "$elapsed_ms" -lt 3000 ] || fail "printing, SIG$sig: ending took $elapsed_ms ms"
  check_restored "printing, SIG$sig"
  command_gone() { ! pgrep -g "$command_group" >/dev/null; }
  [ -n "$command_group" ] && ! wait_until command_gone && fail "printing, SIG$sig: the print command still runs"
  screen_text | grep -q "morvale: printer command 'sleep 30' was ended" ||
    fail "printing, SIG$sig: not told that the print command was ended"
done
finish
