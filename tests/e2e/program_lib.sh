# Shared helpers of the end-to-end tests that run the real morvale binary: a private
# tmux server per start, an 80x25 window, and polling reads of the pane. Sourced, not run.
# The pane runs the program and then prints "exit=<status>", so a test can wait for it.
set -u

PROGRAM_SOCKET_BASE="morvale-prog-$$-$RANDOM"
PROGRAM_RUNS=0
PROGRAM_WORK=$(mktemp -d)

tm() { tmux -L "$PROGRAM_SOCKET_BASE-$PROGRAM_RUNS" "$@"; }
screen() { tm capture-pane -p -t m; }
fail() { echo "FAIL: $*"; echo "--- screen ---"; screen; exit 1; }

program_cleanup() {
  local i
  for ((i = 1; i <= PROGRAM_RUNS; i++)); do
    tmux -L "$PROGRAM_SOCKET_BASE-$i" kill-server 2>/dev/null || true
  done
  rm -rf "$PROGRAM_WORK"
}
trap program_cleanup EXIT

# start_program DIR COMMAND: runs the command line in DIR in a fresh 80x25 window.
start_program() {
  PROGRAM_RUNS=$((PROGRAM_RUNS + 1))
  tm -f /dev/null new-session -d -s m -x 80 -y 25 -c "$1" \
    "env TERM=${PROGRAM_TERM:-xterm-256color} $2; echo \"exit=\$?\"; sleep 30"
  tm set -g escape-time 0
}

# wait_for TEXT: polls the pane until it shows the fixed text, for at most 10 s.
wait_for() {
  local _
  for _ in $(seq 200); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "never showed: $1"
}

# wait_gone TEXT: polls the pane until the fixed text is gone, for at most 10 s.
wait_gone() {
  local _
  for _ in $(seq 200); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.05
  done
  fail "still showing: $1"
}

# keys KEY...: sends each key after a short pause, as a person types.
keys() {
  local k
  for k in "$@"; do
    tm send-keys -t m "$k"
    sleep 0.15
  done
}

# to_menu: from the start of the program, past the welcome screen to the menu.
to_menu() {
  wait_for "Press any key to continue.."
  tm send-keys -t m x
  wait_for "SELECT 1 - 4 ==>"
}

# leave_from_entry: from an entry screen, Esc and Y to the menu, Esc out of the
# program, which must end with status 0.
leave_from_entry() {
  tm send-keys -t m Escape
  wait_for "Do you want to Return to Menu Y/N"
  keys y
  wait_for "SELECT 1 - 4 ==>"
  keys Escape
  wait_for "exit=0"
}
