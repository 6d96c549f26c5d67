# Ctrl+Z suspends the program and gives the terminal back to the shell; fg brings it
# back with the screen redrawn and keys working.
source "$(dirname "$0")/tmux_lib.sh"

start_pane 80 25 env TERM=tmux-256color LC_ALL=C.UTF-8 PS1='prompt$ ' bash --norc --noprofile -i
wait_for 'prompt\$' || fail "no shell prompt"
tm send-keys -t e2e "$KEYCHECK" Enter
wait_for "Press Esc twice" || fail "keycheck did not start"
tm send-keys -t e2e F1
wait_for "#1 KeyCode: -59 " || fail "F1 before suspending"

tm send-keys -t e2e C-z
wait_for 'Stopped' || fail "Ctrl+Z did not suspend"
[ "$(pane_flag alternate_on)" = 0 ] || fail "suspended: alternate screen still on"
[ "$(pane_flag mouse_any_flag)" = 0 ] || fail "suspended: mouse reporting still on"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "suspended: cursor hidden"

tm send-keys -t e2e "fg" Enter
wait_for "#1 KeyCode: -59 " || fail "fg: screen not redrawn"
screen_text | head -1 | grep -q '^╔═' || fail "fg: frame not redrawn"
tm send-keys -t e2e F2
wait_for "#2 KeyCode: -60 " || fail "fg: keys do not arrive"
tm send-keys -t e2e Escape
wait_for "Press Esc again" || fail "fg: Esc"
tm send-keys -t e2e Escape
wait_for 'prompt\$ *$' || fail "keycheck did not return to the shell"
finish
