#!/usr/bin/env bash
# End to end: option 4, "d". Without MORVAL.DOC anywhere the missing documentation
# screen appears; with a copy installed beside the program (share/morvale next to its
# bin directory) that copy is shown when the current directory has none.
set -euo pipefail

binary=$(realpath "$1")
sock="morvale-doc-$$"
work=$(mktemp -d)
run=0
cleanup() {
  for i in 1 2; do tmux -L "$sock-$i" kill-server 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Each start of the program gets a tmux server of its own.
tm() { tmux -L "$sock-$run" "$@"; }
screen() { tm capture-pane -p -t m; }
fail() { echo "FAIL: $*"; echo "--- screen ---"; screen; exit 1; }
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never showed: $1"
}
# Starts the program in `dir` and opens the documentation viewer's pages.
open_documentation() {
  run=$((run + 1))
  tm -f /dev/null new-session -d -s m -x 80 -y 25 -c "$2" "env TERM=xterm-256color '$1'; echo \"exit=\$?\"; sleep 30"
  tm set -g escape-time 0
  wait_for "Press any key to continue.."
  tm send-keys -t m x
  wait_for "SELECT 1 - 4 ==>"
  tm send-keys -t m 4
  wait_for "Press any key to continue"
  tm send-keys -t m a
  wait_for "Press   D   to read the Documentation File"
  tm send-keys -t m d
  wait_for "Press enter to continue or M to return to Menu"
  tm send-keys -t m Enter
  wait_for "1 to print it to a printer"
  tm send-keys -t m Enter
}

mkdir -p "$work/empty" "$work/prefix/bin" "$work/prefix/share/morvale"
open_documentation "$binary" "$work/empty"
wait_for "You do not have the MORVAL.DOC on this disk."
tm send-keys -t m x
wait_for "SELECT 1 - 4 ==>"

cp "$binary" "$work/prefix/bin/morvale"
printf 'THE INSTALLED GUIDE\r\nEND\r\n' > "$work/prefix/share/morvale/MORVAL.DOC"
open_documentation "$work/prefix/bin/morvale" "$work/empty"
wait_for "THE INSTALLED GUIDE"
tm send-keys -t m m
wait_for "SELECT 1 - 4 ==>"
tm send-keys -t m Escape
wait_for "exit=0"
echo "PASS"
