# A window smaller than 80x25 shows the notice saying what to do; once enlarged, the
# screen comes back intact. Keys typed meanwhile do not act on the hidden screen.
source "$(dirname "$0")/tmux_lib.sh"

NOTICE="Morvale needs a terminal of at least 80 columns and 25 rows"

start_pane 80 24 env TERM=tmux-256color LC_ALL=C.UTF-8 "$KEYCHECK"
wait_for "$NOTICE" || fail "80x24: no notice"
wait_for "This window has 80 columns and 24 rows" || fail "80x24: size not stated"
wait_for "Make the window larger" || fail "80x24: no instruction"
tm send-keys -t e2e F1
sleep 0.2  # nothing should appear: give a stray key the time it would need

tm resize-window -t e2e -x 80 -y 25
wait_for "Press Esc twice" || fail "80x25: the screen did not come back"
screen_text | grep -q "$NOTICE" && fail "80x25: notice still shown"
screen_text | grep -q "#1 KeyCode" && fail "a key typed while too small reached the program"
screen_text | head -1 | grep -q '^╔═' || fail "80x25: frame not at the top left"
tm send-keys -t e2e F2
wait_for "#1 KeyCode: -60 " || fail "80x25: keys do not arrive after recovery"

# A narrow window wraps the notice instead of cutting it off.
tm resize-window -t e2e -x 40 -y 12
wait_for "This window has 40 columns and 12 rows" || fail "40x12: no notice"
joined() { screen_text | tr -s ' \n' '  ' | grep -q "$NOTICE"; }
wait_until joined || fail "40x12: notice not wrapped whole"
screen_text | awk 'length($0) > 40 { exit 1 }' || fail "40x12: notice wider than the window"

# Larger than needed: the screen stands centred, intact (10 columns and 2 rows in).
tm resize-window -t e2e -x 100 -y 30
wait_for "#1 KeyCode: -60 " || fail "100x30: the screen did not come back intact"
screen_text | sed -n 3p | grep -q '^          ╔═' || fail "100x30: frame not centred"
screen_text | head -2 | grep -q '[^ ]' && fail "100x30: something above the screen"

# Ctrl+C while too small leaves the program.
tm resize-window -t e2e -x 70 -y 25
wait_for "$NOTICE" || fail "70x25: no notice"
tm send-keys -t e2e C-c
wait_until program_done || fail "Ctrl+C while too small should quit"
finish
