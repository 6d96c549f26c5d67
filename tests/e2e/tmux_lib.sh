# Shared helpers of the end-to-end tests: a private tmux server at 80x25 that runs a
# program, and polling reads of what its pane shows. Sourced, not run.
set -u

TOOLS_DIR=${MORVALE_TOOLS_DIR:?MORVALE_TOOLS_DIR must name the build tools folder}
KEYCHECK="$TOOLS_DIR/keycheck"
SOCKET_BASE="morvale-e2e-$$-$RANDOM"
SOCKET="$SOCKET_BASE-0"
PANES=0
WORK=$(mktemp -d)
FAILURES=0

tm() { tmux -u -L "$SOCKET" -f /dev/null "$@"; }

cleanup() {
  tm kill-server >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

# start_pane WIDTH HEIGHT COMMAND... : a new server whose one window runs the command
# inside a small shell that records the tty modes before and after it, and its exit
# status in $WORK/rc (tmux itself may reap a finished program late), then keeps the pane
# open so the terminal's state can be read.
start_pane() {
  local width=$1 height=$2
  shift 2
  tm kill-server >/dev/null 2>&1 || true
  PANES=$((PANES + 1))
  SOCKET="$SOCKET_BASE-$PANES"
  rm -f "$WORK/rc" "$WORK/sh.pid" "$WORK/stty.before" "$WORK/stty.after"
  tm new-session -d -x "$width" -y "$height" -s e2e \
    sh -c 'd=$0; echo $$ > "$d/sh.pid"; stty -g > "$d/stty.before"; "$@"; echo $? > "$d/rc.tmp";
           stty -g > "$d/stty.after"; mv "$d/rc.tmp" "$d/rc"; exec sleep 3600' "$WORK" "$@"
  # A lone Esc must reach the program at once, and the window keeps its given size.
  tm set -g escape-time 0
  tm set -g window-size manual
  tm set -g status off
}

# The pid of the program the pane runs (a child of the recording shell).
program_pid() {
  local shpid
  wait_until test -s "$WORK/sh.pid" || return 1
  shpid=$(cat "$WORK/sh.pid")
  pgrep -P "$shpid" -x "${1:-keycheck}" | head -1
}

program_done() { test -s "$WORK/rc"; }
# The program's exit status (128 + signal number when a signal ended it).
program_status() { cat "$WORK/rc" 2>/dev/null; }

screen_text() { tm capture-pane -p -t e2e 2>/dev/null; }
screen_sgr() { tm capture-pane -p -e -t e2e 2>/dev/null; }

# wait_for PATTERN [SECONDS]: polls the pane until a line matches the extended regex.
wait_for() {
  local pattern=$1 limit=${2:-5} i
  for ((i = 0; i < limit * 50; i++)); do
    if screen_text | grep -Eq -- "$pattern"; then return 0; fi
    sleep 0.02
  done
  return 1
}

# wait_until COMMAND... : polls a command until it succeeds, for at most 5 seconds.
wait_until() {
  local i
  for ((i = 0; i < 250; i++)); do
    if "$@"; then return 0; fi
    sleep 0.02
  done
  return 1
}

pane_flag() { tm display-message -p -t e2e "#{$1}"; }


finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "--- last screen ---" >&2
    screen_text >&2 || true
    echo "$FAILURES failure(s)" >&2
    exit 1
  fi
  echo "ok"
  exit 0
}
