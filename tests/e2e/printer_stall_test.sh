#!/usr/bin/env bash
# End to end: a print command that takes its job and never ends: the not-ready
# prompt, Enter and R at it, and the message on stderr about the command that was ended.
set -euo pipefail
binary=$(realpath "$1")
source "$(dirname "$0")/program_lib.sh"
source "$(dirname "$0")/printer_lib.sh"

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
echo "PASS"
