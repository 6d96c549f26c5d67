# Shared helpers of the printer end-to-end tests: a documentation file to print, the
# program started with a printer destination, the keys that print the documentation.
# Sourced after program_lib.sh, with $binary set.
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
