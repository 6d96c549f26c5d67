#!/usr/bin/env bash
# End to end: the real binary's command line, with no terminal at all (standard input,
# output and error are not a tty). The report of the 360-month comparison is the golden
# printer file that the full-screen program's printout must equal too; the report of a
# LOAN07.DAT loan and the CSV are the command-line fixtures; refusals exit 2 with one
# line on standard error; the text chart follows the locale, chart and PDF files are
# written; the install rules put the binary (stripped), the manual page and MORVAL.DOC
# under the prefix, and the uninstall script takes all of it away again.
set -euo pipefail

binary=$(realpath "$1")
src="${MORVALE_SOURCE_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work"

version=$("$binary" --version </dev/null | head -1)
[[ "$version" =~ ^morvale\ [0-9]+(\.[0-9]+)+$ ]] || fail "--version printed '$version'"
"$binary" --version </dev/null | grep -qx "License MIT: the LICENSE file that comes with the program." ||
  fail "--version does not name the licence"
# Into a file: a pipe to head would close under a help text longer than one write.
"$binary" --help </dev/null >help.txt || fail "--help exited $?"
head -1 help.txt | grep -qF "Usage: morvale [/B]" || fail "--help"

"$binary" report comparison --amount 100000 --rate 10 --years 30 --start 11/92 --extra 100 \
  --by payment </dev/null >comparison.txt 2>err.txt || fail "report exited $?: $(cat err.txt)"
cmp -s comparison.txt "$src/tests/amortization/golden/comparison_360_printed.txt" ||
  fail "the report differs from the full-screen printer file"
[ ! -s err.txt ] || fail "report wrote to standard error: $(cat err.txt)"
[ ! -e MORVALE.PRN ] || fail "a report went to the printer file"

cp "$src/tests/cli/LOAN07.DAT" .
"$binary" report accelerated --loan 7 --years 15 </dev/null >loan07.txt
cmp -s loan07.txt "$src/tests/cli/golden/accelerated_loan07_by_month.txt" || fail "--loan 7 report"
"$binary" report accelerated --loan 7 --csv </dev/null >loan07.csv
cmp -s loan07.csv "$src/tests/cli/golden/accelerated_loan07.csv" || fail "--loan 7 CSV"
if command -v python3 >/dev/null; then
  python3 -c 'import csv,sys; rows=list(csv.reader(open(sys.argv[1], newline=""), strict=True)); assert len(rows) > 1 and len({len(r) for r in rows}) == 1' loan07.csv ||
    fail "python's csv reader refused the CSV"
fi

"$binary" report summary --amount 100000 --rate 10 --years 30 --start 11/92 --extra 100 \
  </dev/null >summary.txt
cmp -s summary.txt "$src/tests/cli/golden/summary.txt" || fail "the summary: $(cat summary.txt)"
"$binary" report summary --loan 7 --json </dev/null >summary.json
cmp -s summary.json "$src/tests/cli/golden/summary_loan07.json" || fail "--loan 7 summary JSON"
"$binary" report comparison --loan 7 --by year --json </dev/null >comparison.json
if command -v python3 >/dev/null; then
  python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); t=json.load(open(sys.argv[2])); assert s == t["summary"] and s["months_saved"] == 143 and t["rows"][-1]["kind"] == "totals" and t["rows"][-1]["interest_saved"] == s["interest_saved"]' summary.json comparison.json ||
    fail "python's json reader refused the JSON or its figures differ"
fi

# --cents: every balance is the previous one less the principal, to the cent, and the
# principal adds up to the loan.
"$binary" report plain --amount 300000 --rate 6.5 --years 30 --start 01/26 --csv --cents \
  </dev/null >cents.csv || fail "--cents exited $?"
awk -F, 'NR > 1 { sub(/\r$/, ""); p = $5; b = $7; gsub(/\./, "", p); gsub(/\./, "", b)
                  if (b + 0 != balance - p) bad++; balance = b + 0; sum += p }
         NR == 1 { balance = 30000000 }
         END { exit !(NR == 361 && bad == 0 && sum == 30000000 && balance == 0) }' cents.csv ||
  fail "the --cents CSV does not add up"

set +e
"$binary" report comparison --amount 100000 --rate 40 --years 30 --start 11/92 --extra 100 \
  </dev/null >out.txt 2>err.txt
status=$?
set -e
[ "$status" -eq 2 ] || fail "a rate of 40 exited $status"
[ ! -s out.txt ] || fail "a refusal wrote to standard output"
[ "$(cat err.txt)" = "morvale: report: --rate: 40 is outside .001 to 35" ] ||
  fail "refusal message: $(cat err.txt)"

# A mistyped command is refused with the nearest one; the help and the version say a
# closed standard output like every command; batch reads the real standard input.
set +e
"$binary" summary --amount 5 </dev/null >out.txt 2>err.txt
status=$?
"$binary" --help </dev/null >&- 2>help_err.txt
help_status=$?
"$binary" plan --version </dev/null >&- 2>version_err.txt
version_status=$?
printf '%s\n' '{"amount": 5000, "rate": 12, "months": 10}' '{"rate": 99}' |
  "$binary" batch >batch.jsonl 2>batch_err.txt
batch_status=$?
set -e
[ "$status" -eq 2 ] && [ ! -s out.txt ] || fail "an unknown command exited $status"
[ "$(cat err.txt)" = "morvale: unknown command 'summary': did you mean 'morvale report summary'?" ] ||
  fail "unknown command: $(cat err.txt)"
[ "$help_status" -eq 1 ] &&
  [ "$(cat help_err.txt)" = "morvale: the output could not be written: Bad file descriptor" ] ||
  fail "--help into a closed output exited $help_status: $(cat help_err.txt)"
[ "$version_status" -eq 1 ] &&
  [ "$(cat version_err.txt)" = "morvale: plan: the output could not be written: Bad file descriptor" ] ||
  fail "plan --version into a closed output exited $version_status: $(cat version_err.txt)"
[ "$batch_status" -eq 1 ] && [ ! -s batch_err.txt ] || fail "batch exited $batch_status"
[ "$(wc -l <batch.jsonl)" -eq 2 ] && head -1 batch.jsonl | grep -qF '{"line": 1, "arithmetic": "cents"' &&
  tail -1 batch.jsonl | grep -qF '{"line": 2, "error": ' || fail "batch wrote: $(cat batch.jsonl)"

# A standard output that cannot be written is told with the cause of the failed write:
# a closed descriptor, a full disk, and a pipe whose reader has gone where SIGPIPE is
# ignored; where it is not, the program ends by it without a word, as a filter does.
plain=(report plain --amount 5000 --rate 12 --months 10 --by payment)
set +e
"$binary" "${plain[@]}" </dev/null >&- 2>err.txt
closed_status=$?
"$binary" "${plain[@]}" </dev/null >/dev/full 2>full_err.txt
full_status=$?
"$binary" explore --version </dev/null >/dev/full 2>explore_err.txt
explore_status=$?
{ sleep 1; "$binary" "${plain[@]}" </dev/null 2>pipe_err.txt; echo $? >pipe_status.txt; } | true
(
  trap '' PIPE
  { sleep 1; "$binary" "${plain[@]}" </dev/null 2>ignored_err.txt; echo $? >ignored_status.txt; } | true
)
set -e
[ "$closed_status" -eq 1 ] || fail "a closed standard output exited $closed_status"
[ "$(cat err.txt)" = "morvale: report: the output could not be written: Bad file descriptor" ] ||
  fail "closed standard output: $(cat err.txt)"
[ "$full_status" -eq 1 ] || fail "a full standard output exited $full_status"
[ "$(cat full_err.txt)" = "morvale: report: the output could not be written: No space left on device" ] ||
  fail "full standard output: $(cat full_err.txt)"
[ "$explore_status" -eq 1 ] &&
  [ "$(cat explore_err.txt)" = "morvale: explore: the output could not be written: No space left on device" ] ||
  fail "explore --version into a full output exited $explore_status: $(cat explore_err.txt)"
[ "$(cat pipe_status.txt)" -eq 141 ] && [ ! -s pipe_err.txt ] ||
  fail "a pipe without a reader exited $(cat pipe_status.txt): $(cat pipe_err.txt)"
[ "$(cat ignored_status.txt)" -eq 1 ] || fail "SIGPIPE ignored: exited $(cat ignored_status.txt)"
[ "$(cat ignored_err.txt)" = "morvale: report: the output could not be written: Broken pipe" ] ||
  fail "SIGPIPE ignored, a pipe without a reader: $(cat ignored_err.txt)"

# The text chart follows the locale: block characters in UTF-8, ASCII in C.
loan=(--amount 100000 --rate 10 --years 30 --start 11/92 --extra 100)
LC_ALL=C.UTF-8 "$binary" chart "${loan[@]}" </dev/null >chart.txt
cmp -s chart.txt "$src/tests/drawing/golden/chart_comparison.txt" || fail "UTF-8 text chart"
LC_ALL=C "$binary" chart "${loan[@]}" </dev/null >chart.txt
cmp -s chart.txt "$src/tests/drawing/golden/chart_comparison_ascii.txt" || fail "ASCII text chart"
"$binary" chart "${loan[@]}" --png chart.png --size 640x480 </dev/null
[ "$(head -c 8 chart.png | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"
"$binary" report comparison "${loan[@]}" --pdf report.pdf </dev/null
[ "$(head -c 5 report.pdf)" = "%PDF-" ] || fail "not a PDF"
set +e
"$binary" chart "${loan[@]}" --png missing/chart.png </dev/null >out.txt 2>err.txt
status=$?
set -e
[ "$status" -eq 1 ] || fail "an unwritable chart file exited $status"
[ "$(wc -l <err.txt)" -eq 1 ] || fail "unwritable chart file: $(cat err.txt)"
[ ! -e missing ] || fail "a folder was made for the chart"

# plan and compare: the worked examples of the README, and a goal out of reach.
terms=(--amount 100000 --rate 10 --years 30 --start 11/92)
"$binary" plan "${terms[@]}" --payoff-by 12/12 </dev/null >plan.txt 2>err.txt ||
  fail "plan exited $?: $(cat err.txt)"
grep -qxF "Extra needed  84.95 every month (84.94 does not reach the goal)" plan.txt ||
  fail "plan: $(cat plan.txt)"
grep -qF "$(sed -n 4,5p plan.txt)" "$src/README.md" || fail "the README's plan example"
"$binary" report summary "${terms[@]}" --extra 84.95 </dev/null >summary_84_95.txt
[ "$(tail -n +4 plan.txt)" = "$(cat summary_84_95.txt)" ] || fail "plan's summary is not report's"
"$binary" compare "${terms[@]}" --scenario "--name '100 a month' --extra 100" \
  --scenario "--name 'lump 20,000' --lump 11/93=20000" \
  --scenario "--name 'after the raise' --period 11/92-10/97=100 --period 11/97-10/22=400" \
  </dev/null >compare.txt 2>err.txt || fail "compare exited $?: $(cat err.txt)"
while IFS= read -r line; do
  [ -z "$line" ] || grep -qF -- "    $line" "$src/README.md" || fail "README lacks compare line: $line"
done <compare.txt
if command -v python3 >/dev/null; then
  "$binary" compare "${terms[@]}" --scenario "--extra 100" --scenario "--lump 11/93=20000" \
    --json </dev/null >compare.json
  "$binary" report summary "${terms[@]}" --lump 11/93=20000 --json </dev/null >lump.json
  python3 -c 'import json,sys; c=json.load(open(sys.argv[1])); s=json.load(open(sys.argv[2])); r=c["scenarios"][2]; assert c["soonest"] == 2 and r["payments"] == s["accelerated"]["payments"] and r["interest_saved"] == s["interest_saved"] and r["extra_paid"] == s["accelerated"]["extra"]' compare.json lump.json ||
    fail "compare's JSON row differs from report summary"
fi
# Loans that change: the README's worked examples of a rate change, a recast (alone and
# in compare) and payments every two weeks are what the program writes.
changing=(--amount 300000 --rate 6.5 --years 30 --cents)
check_readme_example() {
  "$binary" "$@" </dev/null >example.txt 2>err.txt || fail "$* exited $?: $(cat err.txt)"
  while IFS= read -r line; do
    [ -z "$line" ] || grep -qF -- "    $line" "$src/README.md" || fail "README lacks line of $1: $line"
  done <example.txt
}
check_readme_example report summary "${changing[@]}" --start 01/26 --extra 200 --rate-change 01/31=8
check_readme_example report summary --balance 241512.33 --as-of 03/27 --payment 1896.20 \
  --rate 6.5 --rate-change 01/30=5.5 --extra 100
check_readme_example report summary "${changing[@]}" --start 01/26 --lump 06/26=20000 --recast 06/26
check_readme_example compare "${changing[@]}" --start 01/26 --scenario "--lump 06/26=20000" \
  --scenario "--lump 06/26=20000 --recast 06/26"
check_readme_example report summary "${changing[@]}" --start 2026-01-15 --every 2-weeks --half-payment
set +e
"$binary" report summary --amount 300000 --rate 6.5 --years 30 --start 01/26 --classic \
  --rate-change 01/31=8 </dev/null >out.txt 2>err.txt
status=$?
set -e
[ "$status" -eq 2 ] || fail "a rate change in the classic arithmetic exited $status"
[ "$(cat err.txt)" = "morvale: report: --rate-change needs the cents arithmetic: drop --classic" ] ||
  fail "classic rate change message: $(cat err.txt)"
set +e
"$binary" plan "${terms[@]}" --payoff-by 10/92 </dev/null >out.txt 2>err.txt
status=$?
set -e
[ "$status" -eq 1 ] || fail "an unreachable goal exited $status"
[ ! -s out.txt ] || fail "an unreachable goal wrote to standard output"
[ "$(cat err.txt)" = "morvale: plan: --payoff-by 10/92: before the first payment 11/1992" ] ||
  fail "unreachable goal message: $(cat err.txt)"

# make install's rules, into a prefix of our own; the manifest goes to our folder so
# that the build's own record of a real install stays as it is.
build=$(dirname "$binary")
saved_manifest=""
if [ -f "$build/install_manifest.txt" ]; then
  saved_manifest="$work/saved_manifest.txt"
  cp "$build/install_manifest.txt" "$saved_manifest"
fi
cmake --install "$build" --prefix "$work/prefix" --strip >/dev/null
mv "$build/install_manifest.txt" "$work/manifest.txt"
[ -z "$saved_manifest" ] || mv "$saved_manifest" "$build/install_manifest.txt"
for f in bin/morvale share/man/man1/morvale.1 share/morvale/MORVAL.DOC; do
  [ -f "$work/prefix/$f" ] || fail "not installed: $f"
done
cmp -s "$work/prefix/share/morvale/MORVAL.DOC" "$src/MORVAL.DOC" || fail "installed MORVAL.DOC"
[ "$("$work/prefix/bin/morvale" --version | head -1)" = "$version" ] || fail "installed binary"
if readelf -S "$work/prefix/bin/morvale" | grep -qE '\.debug_|\.symtab'; then
  fail "the installed binary is not stripped"
fi
grep -qF "\"$version\"" "$work/prefix/share/man/man1/morvale.1" || fail "manual page version"
cmake -DMANIFEST="$work/manifest.txt" -P "$src/cmake/uninstall.cmake" >/dev/null
left=$(find "$work/prefix" -type f -o -type l -o -name morvale)
[ -z "$left" ] || fail "left after uninstall: $left"
echo "PASS"
