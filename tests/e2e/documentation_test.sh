#!/usr/bin/env bash
# End to end: option 4, "d". Without MORVAL.DOC anywhere the missing documentation
# screen appears; with a copy installed beside the program (share/morvale next to its
# bin directory) that copy is shown when the current directory has none.
set -euo pipefail
binary=$(realpath "$1")
source "$(dirname "$0")/program_lib.sh"
work=$PROGRAM_WORK

# Starts the program in `dir` and opens the documentation viewer's pages.
open_documentation() {
  start_program "$2" "'$1'"
  to_menu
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
