#!/usr/bin/env bash
# End to end: where the real binary's --pdf, --png and --svg put their data, for every
# kind of target: a regular file, symlinks (to a file, dangling, to a folder), a FIFO
# with a reader, /dev/null, /dev/full, /dev/stdout, "-", a directory, a missing folder,
# a path through a file, a read-only file system and a folder closed to the user. It
# runs in a private mount namespace with a /dev of its own, so that a device the
# program wrongly replaced would be the test's copy, never the machine's; where no
# namespace may be made the test is skipped (status 77), saying so.
set -euo pipefail

binary=$(realpath "$1")
fail() { echo "FAIL: $*"; exit 1; }

if [ "${MORVALE_OUTPUT_NAMESPACE:-}" != 1 ]; then
  if ! unshare --mount --propagation private true 2>/dev/null; then
    echo "SKIP: no private mount namespace may be made here (unshare --mount refused)"
    exit 77
  fi
  MORVALE_OUTPUT_NAMESPACE=1 exec unshare --mount --propagation private bash "$0" "$binary"
fi

# The namespace's own /dev: the devices the table writes to, and nothing else.
mount -t tmpfs -o mode=0755 morvale-dev /dev
mknod -m 0666 /dev/null c 1 3
mknod -m 0666 /dev/full c 1 7
ln -s /proc/self/fd /dev/fd
ln -s /proc/self/fd/1 /dev/stdout

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
chmod 0755 "$work"
# same A B: the two files hold the same picture; a PDF's creation time (to the second)
# may differ between two runs.
same() {
  local undated='s|/CreationDate (D:[0-9]*Z)||'
  cmp -s <(LC_ALL=C sed "$undated" "$1") <(LC_ALL=C sed "$undated" "$2")
}

loan=(--amount 100000 --rate 10 --years 30 --start 11/92 --extra 100)
faces=("report comparison --pdf" "chart --png" "chart --svg")

# run FACE PATH: the face's command line with PATH as its file, stdout to out, stderr to err.
run() {
  local words
  read -r -a words <<<"$1"
  "$binary" "${words[@]:0:${#words[@]}-1}" "${loan[@]}" "${words[-1]}" "$2" </dev/null >out 2>err
}
type_of() { stat -c %F "$1" 2>/dev/null || echo missing; }

# refused FACE PATH REASON: status 1, nothing on stdout, one line naming the cause.
refused() {
  local status=0
  run "$1" "$2" || status=$?
  [ "$status" = 1 ] || fail "$1 $2: exit $status, not 1"
  [ ! -s out ] || fail "$1 $2: wrote to standard output"
  local option=${1##* } command=${1%% *}
  [ "$(cat err)" = "morvale: $command: $option: cannot write '$2': $3" ] ||
    fail "$1 $2: said '$(cat err)', not the reason '$3'"
}

for face in "${faces[@]}"; do
  ext=${face##*--}
  rm -rf ./*
  run "$face" "expected.$ext" || fail "$face to a new file: $(cat err)"
  [ -s "expected.$ext" ] || fail "$face wrote no file"

  # A regular file is replaced.
  echo old >regular
  run "$face" regular || fail "$face regular: $(cat err)"
  same regular "expected.$ext" || fail "$face: the regular file does not hold the data"

  # A symlink to a file replaces that file in its own folder; the link stays.
  mkdir real && echo old >real/file && ln -s real/file link
  run "$face" link || fail "$face link: $(cat err)"
  [ "$(type_of link)" = "symbolic link" ] || fail "$face: the symlink was replaced"
  same real/file "expected.$ext" || fail "$face: the file behind the link lacks the data"

  # A dangling symlink makes the file it names.
  ln -s made dangling
  run "$face" dangling || fail "$face dangling: $(cat err)"
  [ "$(type_of dangling)" = "symbolic link" ] || fail "$face: the dangling link was replaced"
  same made "expected.$ext" || fail "$face: the dangling link's file lacks the data"

  # A FIFO with a reader gets the data and stays a FIFO.
  mkfifo fifo
  cat fifo >from_fifo &
  reader=$!
  # The reader counts once it waits in open() for a writer.
  for _ in $(seq 200); do
    [ "$(cat /proc/$reader/wchan 2>/dev/null)" = wait_for_partner ] && break
    sleep 0.05
  done
  run "$face" fifo || fail "$face fifo: $(cat err)"
  wait "$reader"
  same from_fifo "expected.$ext" || fail "$face: the FIFO's reader did not get the data"
  [ "$(type_of fifo)" = fifo ] || fail "$face: the FIFO was replaced"
  refused "$face" fifo "no one reads the FIFO"

  # Devices are written to and stay devices.
  run "$face" /dev/null || fail "$face /dev/null: $(cat err)"
  [ "$(type_of /dev/null)" = "character special file" ] || fail "$face replaced /dev/null"
  refused "$face" /dev/full "no space left on device"
  [ "$(type_of /dev/full)" = "character special file" ] || fail "$face replaced /dev/full"

  # Standard output, as "-" or /dev/stdout: written to, appended as the shell asks.
  run "$face" - || fail "$face -: $(cat err)"
  same out "expected.$ext" || fail "$face: '-' did not write the data to standard output"
  echo old >appended
  "$binary" ${face% *} "${loan[@]}" "${face##* }" /dev/stdout </dev/null >>appended 2>err ||
    fail "$face /dev/stdout: $(cat err)"
  same appended <(echo old; cat "expected.$ext") || fail "$face: /dev/stdout did not append"
  [ "$(type_of /dev/stdout)" = "symbolic link" ] || fail "$face replaced /dev/stdout"

  # Refusals name their cause and leave nothing behind.
  mkdir folder && ln -s folder folder_link && echo text >plain
  refused "$face" folder "is a directory"
  refused "$face" folder_link "is a directory"
  refused "$face" none/file "no such folder"
  refused "$face" plain/file "not a folder"
  mkdir read_only && echo old >read_only/file
  mount --bind read_only read_only && mount -o remount,bind,ro read_only
  refused "$face" read_only/file "read-only file system"
  umount read_only
  mkdir closed && echo old >closed/file && chmod 0666 closed/file && chmod 0555 closed
  status=0
  setpriv --reuid=65534 --regid=65534 --clear-groups "$binary" ${face% *} "${loan[@]}" \
    "${face##* }" closed/file </dev/null >out 2>err || status=$?
  [ "$status" = 1 ] || fail "$face closed/file as nobody: exit $status"
  [ "$(cat err)" = "morvale: ${face%% *}: ${face##* }: cannot write 'closed/file': the folder 'closed' is not writable (the file is replaced, not written over)" ] ||
    fail "$face closed/file said '$(cat err)'"
  [ "$(cat closed/file)" = old ] || fail "$face: the closed folder's file changed"
  [ -z "$(find . -name '.*.tmp*')" ] || fail "$face left a temporary file: $(find . -name '.*.tmp*')"
done
echo "ok: every target kind with PDF, PNG and SVG"
