#!/usr/bin/env bash
# CPU used by the idle keycheck over 10 seconds in an 80x25 tmux window.
#   bench/idle_cpu.sh BUILD_DIR [SECONDS]
set -eu
build=${1:?build folder}
seconds=${2:-10}
sock="morvale-idle-$$"
tm() { tmux -u -L "$sock" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1 || true' EXIT
tm new-session -d -x 80 -y 25 "env TERM=tmux-256color LC_ALL=C.UTF-8 $build/tools/keycheck"
pid=""
for _ in $(seq 100); do
  pid=$(tm display-message -p '#{pane_pid}')
  [ -n "$pid" ] && grep -q keycheck /proc/"$pid"/cmdline 2>/dev/null && break
  sleep 0.05
done
sleep 1  # past start-up
ticks() { awk '{ print $14 + $15 }' /proc/"$pid"/stat; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
sleep "$seconds"
t1=$(ticks)
awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle keycheck: %.3f s CPU in %d s = %.2f%% of one core\n", d / hz, s, 100 * d / hz / s }'
