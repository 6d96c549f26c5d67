# Every key of the keyboard table, sent by tmux, reaches the program as its KeyCode;
# the break and reset chords reach the trap hook; unknown sequences leave no stray keys
# and keycheck shows their bytes.
# Run for the terminal descriptions a user is likely to have inside tmux.
source "$(dirname "$0")/tmux_lib.sh"

# tmux key name, expected KeyCode
KEYS=(
  "BSpace 8" "Tab 9" "Enter 13" "Space 32" "a 97" "Z 90" "1 49" "~ 126" "{ 123"
  "BTab -15" "F1 -59" "F2 -60" "F3 -61" "F4 -62" "F5 -63" "F6 -64" "F7 -65" "F8 -66"
  "F9 -67" "F10 -68" "Home -71" "Up -72" "PPage -73" "Left -75" "Right -77" "End -79"
  "Down -80" "NPage -81" "IC -82" "DC -83" "C-End -117" "C-Home -119" "Escape 27" "M-x -45"
  "C-h 8" "C-a 1"
)

for term in ${TERMS:-tmux-256color screen xterm-256color linux}; do
  infocmp "$term" >/dev/null 2>&1 || continue
  # For the Linux console ncurses loads the GPM mouse library, whose few bytes left
  # allocated at exit a sanitizer build would report as our leak.
  leaks=1
  [ "$term" = linux ] && leaks=0
  start_pane 80 25 env TERM="$term" LC_ALL=C.UTF-8 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=$leaks" "$KEYCHECK"
  wait_for "Press Esc twice" || { fail "$term: keycheck did not start"; continue; }
  n=0
  for entry in "${KEYS[@]}"; do
    key=${entry% *}
    code=${entry##* }
    n=$((n + 1))
    tm send-keys -t e2e "$key"
    wait_for "#$n KeyCode: $code " 3 || fail "$term: $key should give KeyCode $code (#$n)"
  done

  # An escape sequence no terminal description names is swallowed whole, and keycheck
  # shows its bytes.
  tm send-keys -t e2e -l $'\e[99;9~'
  n=$((n + 1))
  wait_for "#$n not a key Morvale knows" 3 || fail "$term: unknown sequence not shown"
  screen_text | grep -qF "bytes: 1b 5b 39 39 3b 39 7e  (ESC [ 9 9 ; 9 ~)" ||
    fail "$term: unknown sequence not shown as its bytes"
  tm send-keys -t e2e q
  n=$((n + 1))
  wait_for "#$n KeyCode: 113 " 3 || fail "$term: unknown sequence leaked keys"

  # UTF-8 input becomes CP437 where the character set has it (é is 130).
  tm send-keys -t e2e -l 'é'
  n=$((n + 1))
  wait_for "#$n KeyCode: 130 " 3 || fail "$term: é should give KeyCode 130"

  tm send-keys -t e2e C-c
  wait_for "#1 break" 3 || fail "$term: Ctrl+C should reach the break trap"
  tm send-keys -t e2e C-M-DC
  wait_for "#2 reset" 3 || fail "$term: Ctrl+Alt+Del should reach the reset trap"
  tm send-keys -t e2e C-M-End
  wait_for "#3 reset" 3 || fail "$term: Ctrl+Alt+End should reach the reset trap"
  tm send-keys -t e2e M-C-r
  wait_for "#4 reset" 3 || fail "$term: Alt+Ctrl+R should reach the reset trap"
  screen_text | grep -Eq "#$n KeyCode" || fail "$term: a trap chord arrived as a key"

  tm send-keys -t e2e Escape
  wait_for "Press Esc again" 3 || fail "$term: first Esc"
  tm send-keys -t e2e Escape
  wait_until program_done || fail "$term: Esc twice should quit"
  [ "$(program_status)" = 0 ] || fail "$term: keycheck ended with status $(program_status)"
done
finish
