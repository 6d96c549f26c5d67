#!/usr/bin/env bash
# End to end: `morvale explore` on the real terminal. Keys change the extra and the
# figures are report summary's; a typed extra, a click on the chart, no wake-ups while
# idle, a resize to a larger window (laid out in the whole of it), a too small one and
# back; Esc leaves with the terminal as it was, and so does SIGTERM; Ctrl+Z suspends and
# fg resumes. w pays every two weeks and back.
source "$(dirname "$0")/tmux_lib.sh"
binary=$(realpath "$1")
loan=(--amount 100000 --rate 10 --years 30 --start 11/92)

# The "Interest saved" line of report summary for the extra given.
saved_line() { "$binary" report summary "${loan[@]}" --cents --extra "$1" | grep '^Interest saved'; }
shows_line() { screen_text | grep -qxF -- "$1"; }

# click ROW COL: a left press and release at a window cell, as xterm SGR reports them.
click() {
  tm send-keys -t e2e -l $'\e[<0;'"$2;$1"'M'
  tm send-keys -t e2e -l $'\e[<0;'"$2;$1"'m'
}

# Without a terminal it says so and leaves nothing behind.
status=0
told=$("$binary" explore "${loan[@]}" </dev/null 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] || fail "without a terminal: status $status, expected 2"
[ "$told" = "morvale: Morvale must be run in a terminal" ] || fail "without a terminal: $told"

mkdir -p "$WORK/home"
start_pane 80 25 env -C "$WORK/home" TERM=xterm-256color LC_ALL=C.UTF-8 "$binary" explore "${loan[@]}"
wait_for 'Extra a month \[ +0\.00\]' || fail "explore did not start"
[ "$(pane_flag alternate_on)" = 1 ] || fail "explore runs without the alternate screen"

tm send-keys -t e2e Up
wait_for 'Extra a month \[ +10\.00\]' || fail "Up did not add 10.00"
want=$(saved_line 10)
wait_until shows_line "$(printf '%-80s' "$want" | sed 's/ *$//')" || fail "not report's figures: $want"

tm send-keys -t e2e 2 5 0 Enter
wait_for 'Extra a month \[ +250\.00\]' || fail "the typed extra was not taken"
want=$(saved_line 250)
wait_until shows_line "$want" || fail "not report's figures: $want"

# Row 18 is inside the chart; column 40 is the chart's 32nd column.
click 18 40
wait_for '^[0-9]{2}/[0-9]{4}: balance [0-9,.]+ without extras, [0-9,.]+ with them' ||
  fail "a click on the chart showed no balances"

# The wheel, as xterm SGR reports it: up adds 10.00.
tm send-keys -t e2e -l $'\e[<64;40;18M'
wait_for 'Extra a month \[ +260\.00\]' || fail "the wheel did not change the extra"

# w: every two weeks with half payments, report's saving line; w again: monthly.
every_line() {
  "$binary" report summary "${loan[@]}" --start 1992-11-01 --every 2-weeks --half-payment \
    --extra 260 | grep '^  paid off '
}
tm send-keys -t e2e w
wait_for 'Extra/2 weeks \[ +260\.00\]' || fail "w did not pay every two weeks"
want=$(every_line)
wait_until shows_line "$want" || fail "every two weeks: not report's figures: $want"
tm send-keys -t e2e w
wait_for 'Extra a month \[ +260\.00\]' || fail "w again did not pay monthly"

# Waiting for a key costs nothing: no wake-up in a second of idling.
pid=$(program_pid morvale) || fail "no pid"
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status"; }
before=$(switches)
sleep 1
[ "$(switches)" = "$before" ] || fail "woke up while idle: $before -> $(switches) switches"

# A larger window is used whole: the keys on its last row, the chart down to row 38 and
# one column for each of the 360 months up to 152 (the window's edge), the pins' hint
# beside the summary; a click there names its month. A smaller window shows the notice;
# back at 80x25 the layout is the one it had.
row() { screen_text | sed -n "$1p"; }
# row_is ROW PATTERN: the row matches the extended regex, read in UTF-8 characters.
row_is() { row "$1" | LC_ALL=C.UTF-8 grep -Eq -- "$2"; }
wide_layout() {
  row_is 50 '^↑↓:10 PgUp/Dn:100 ' && row_is 38 '^      0 [─▲]{152}$' &&
    row_is 1 '^Loan 100,000\.00 at 10\.000 % .{19,} {2}Ins pins this choice' &&
    row_is 10 '^Extra a month \[ +260\.00\]'
}
narrow_layout() {
  row_is 25 '^↑↓:10 PgUp/Dn:100 ' && row_is 20 '^      0 [─▲]{72}$' &&
    row_is 10 '^Extra a month \[ +260\.00\]' && ! row_is 1 'Ins pins'
}
tm resize-window -t e2e -x 160 -y 50
wait_until wide_layout || fail "160x50: not laid out in the whole window"
[ "$(row 9)" = "$(saved_line 260)" ] || fail "160x50: not report's figures: $(row 9)"
# Window row 30 is in the chart; column 20 is its 12th column, of months 26 to 28.
click 30 20
wait_until row_is 49 '^02/1995: balance [0-9,.]+ without extras, [0-9,.]+ with them' ||
  fail "160x50: a click on the chart did not show its month: $(row 49)"
tm resize-window -t e2e -x 60 -y 20
wait_for 'needs a terminal of at least 80' || fail "no notice in a small window"
tm resize-window -t e2e -x 80 -y 25
wait_until narrow_layout || fail "not laid out for 80x25 after the window shrank back"

tm send-keys -t e2e Escape
wait_until program_done || fail "Esc did not leave"
[ "$(program_status)" = 0 ] || fail "Esc: status $(program_status)"
cmp -s "$WORK/stty.before" "$WORK/stty.after" || fail "tty modes changed"
[ "$(pane_flag alternate_on)" = 0 ] || fail "alternate screen left on"
[ "$(pane_flag mouse_any_flag)" = 0 ] || fail "mouse reporting left on"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "cursor left hidden"

# A termination signal ends it with the terminal restored (status 1, the terminal closed).
start_pane 80 25 env -C "$WORK/home" TERM=xterm-256color LC_ALL=C.UTF-8 "$binary" explore "${loan[@]}"
wait_for 'Extra a month \[ +0\.00\]' || fail "explore did not start again"
kill -s TERM "$(program_pid morvale)"
wait_until program_done || fail "SIGTERM did not end it"
[ "$(program_status)" = 1 ] || fail "SIGTERM: status $(program_status)"
cmp -s "$WORK/stty.before" "$WORK/stty.after" || fail "SIGTERM: tty modes changed"
[ "$(pane_flag alternate_on)" = 0 ] || fail "SIGTERM: alternate screen left on"

# Ctrl+Z gives the shell back; fg redraws and the keys work again.
start_pane 80 25 env -C "$WORK/home" TERM=xterm-256color LC_ALL=C.UTF-8 PS1='prompt$ ' bash --norc --noprofile -i
wait_for 'prompt\$' || fail "no shell prompt"
tm send-keys -t e2e "'$binary' explore ${loan[*]}" Enter
wait_for 'Extra a month \[ +0\.00\]' || fail "explore did not start from the shell"
tm send-keys -t e2e C-z
wait_for 'Stopped' || fail "Ctrl+Z did not suspend"
[ "$(pane_flag alternate_on)" = 0 ] || fail "suspended: alternate screen still on"
tm send-keys -t e2e "fg" Enter
wait_for 'Extra a month \[ +0\.00\]' || fail "fg: not redrawn"
tm send-keys -t e2e PageUp
wait_for 'Extra a month \[ +100\.00\]' || fail "fg: keys do not arrive"
tm send-keys -t e2e q
wait_for 'prompt\$ *$' || fail "q did not return to the shell"
finish
