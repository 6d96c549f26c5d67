# Box characters and colours show as they should: PC colour numbers become ANSI colours
# (blue and red swap places), bright colours use 90-97 with 16 colours and bold with 8,
# blink blinks, a colourless terminal or NO_COLOR gets the monochrome rendering and
# reports the monochrome adapter, and a non-UTF-8 locale draws lines, not garbage.
source "$(dirname "$0")/tmux_lib.sh"

ESC=$'\e'
GRID_RED_ROW=8   # the grid row with background 4 (red)
BLINK_ROW=12

run() {
  start_pane 80 25 env LC_ALL=C.UTF-8 "$@" "$KEYCHECK"
  wait_for "Press Esc twice" || fail "$*: keycheck did not start"
}
row_sgr() { screen_sgr | sed -n "${1}p"; }
has() { case "$1" in *"$2"*) return 0 ;; esac; return 1; }

run TERM=xterm-256color
wait_for "Display: 16 colours, UTF-8, adapter code 7" || fail "16 colours: display line"
screen_text | head -1 | grep -q '^╔══════════════ Morvale keycheck' || fail "16 colours: double frame"
screen_text | grep -q '┌───┐ ╔═══╗ ╒═══╕ ╓───╖' || fail "16 colours: box styles"
screen_text | grep -q '░▒▓█▄▀▌▐ ■' || fail "16 colours: block characters"
screen_text | grep -q '↑↓→← ►◄ ◘' || fail "16 colours: arrows and symbols"
line=$(row_sgr $GRID_RED_ROW)
has "$line" "${ESC}[41m" || fail "PC background 4 (red) should be ANSI 41"
has "$line" "${ESC}[34m 1x" || fail "PC foreground 1 (blue) should be ANSI 34"
has "$line" "${ESC}[31m 4x" || fail "PC foreground 4 (red) should be ANSI 31"
has "$line" "${ESC}[36m 3x" || fail "PC foreground 3 (cyan) should be ANSI 36"
has "$line" "${ESC}[91m Cx" || fail "PC foreground 12 (light red) should be ANSI 91"
has "$line" "${ESC}[93m Ex" || fail "PC foreground 14 (yellow) should be ANSI 93"
has "$(row_sgr $BLINK_ROW)" "${ESC}[5m" || fail "bit 7 should blink"

run TERM=xterm
wait_for "Display: 8 colours" || fail "8 colours: display line"
line=$(row_sgr $GRID_RED_ROW)
has "$line" "${ESC}[1m${ESC}[30m 8x" || fail "8 colours: dark grey should be bold black"
echo "$line" | grep -q "${ESC}\[9[0-7]m" && fail "8 colours: bright colour codes sent"

run TERM=vt100
wait_for "Display: 0 colours, UTF-8, adapter code 1" || fail "no colours: monochrome adapter expected"
screen_sgr | grep -q "${ESC}\[[34][0-7]m" && fail "no colours: colour codes sent"
has "$(row_sgr $GRID_RED_ROW)" "${ESC}[7m 0x" || fail "no colours: black on a background should be reverse video"

run TERM=xterm-256color NO_COLOR=1
wait_for "Display: 16 colours \(NO_COLOR set\)" || fail "NO_COLOR: not reported"
screen_sgr | grep -q "${ESC}\[\(3[0-6]\|4[1-7]\|9[0-7]\)m" && fail "NO_COLOR: colours sent"

# A locale without UTF-8: the frame comes from the line-drawing set (tmux keeps those
# cells as the VT100 letters l q k x), everything else stays readable.
start_pane 80 25 env LC_ALL=C TERM=xterm-256color "$KEYCHECK"
wait_for "Press Esc twice" || fail "C locale: keycheck did not start"
wait_for "Display: 16 colours, line drawing" || fail "C locale: display line"
screen_text | head -1 | grep -q '^lqqqqqqqqqqqqqq Morvale keycheck' || fail "C locale: frame not drawn with lines"
screen_text | grep -q '?' && fail "C locale: characters shown as ?"
finish
