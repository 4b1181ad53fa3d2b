#!/usr/bin/env bash
# bench/run's verdicts, on benchmarks that only print: a benchmark that gives every listed
# figure passes; one that gives none, a figure over an empty sample (not a number, even
# one that says PASS), a day whose bare side has a p95 of 0 (its ratio then not a number),
# a figure the list does not hold, a figure given twice and a selection that matches
# nothing each make the run miss; so does a server-pinned day that leaves the counters
# fewer than 4 cores, which is not played.
set -uo pipefail
run=$(cd "$(dirname "$0")/.." && pwd)/run
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

bench() {  # bench NAME EXIT LINE... : a benchmark printing the lines and exiting so
  local name=$1 status=$2; shift 2
  { echo '#!/usr/bin/env bash'; echo 'echo "a benchmark'"'"'s own words"'
    for line in "$@"; do printf 'echo %q\n' "$line"; done
    echo "exit $status"; } >"$work/bin/tervian-bench-$name"
  chmod +x "$work/bin/tervian-bench-$name"
}
bench good 0 "RESULT good.sqlite.ratio 1.250 x goal >=0.5 PASS" "RESULT good.postgres.ratio 1.100 x goal >=0.5 PASS"
bench silent 0
bench emptysample 1 "RESULT emptysample.sqlite.ms nan ms goal <=5 MISS"
bench claimsnan 0 "RESULT claimsnan.sqlite.ms nan ms goal <=5 PASS" "RESULT claimsnan.postgres.ms - ms goal <=5 PASS"
bench zerop95 1 "RESULT zerop95.postgres.the-whole-day.p95-over-bare nan x goal <=1.25 MISS"
bench unlisted 0 "RESULT unlisted.sqlite.ratio 1.000 x goal >=0.5 PASS" "RESULT unlisted.sqlite.extra 1.000 x goal >=0.5 PASS"
bench twice 0 "RESULT twice.sqlite.ratio 1.000 x goal >=0.5 PASS" "RESULT twice.sqlite.ratio 1.000 x goal >=0.5 PASS"
bench exits 3 "RESULT exits.sqlite.ratio 1.000 x goal >=0.5 PASS"
cat >"$work/figures" <<'LIST'
# label figure
tervian-bench-good good.{sqlite,postgres}.ratio
tervian-bench-silent silent.{sqlite,postgres}.ratio
tervian-bench-emptysample emptysample.sqlite.ms
tervian-bench-claimsnan claimsnan.{sqlite,postgres}.ms
tervian-bench-zerop95 zerop95.postgres.the-whole-day.p95-over-bare
tervian-bench-unlisted unlisted.sqlite.ratio
tervian-bench-twice twice.sqlite.ratio
tervian-bench-exits exits.sqlite.ratio
hospital-day-300-server hospital-day.postgres.c300.paced200.server@cores.books
LIST

failures=0
# expect STATUS PATTERN BENCHMARK...: bench/run on those benchmarks exits so and says it.
expect() {
  local want=$1 pattern=$2; shift 2
  local out status
  out=$(TERVIAN_BENCH_BIN="$work/bin" TERVIAN_BENCH_FIGURES="$work/figures" TERVIAN_TEST_PG_PORT=1 \
        TERVIAN_BENCH_CORES="${cores:-0-3}" "$run" "$@" 2>&1)
  status=$?
  if [ "$status" -ne "$want" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAILED: bench/run $* exited $status (expected $want) without /$pattern/:"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}
expect 0 "every figure met its goal \(2 figures\)" tervian-bench-good
expect 1 "silent\.sqlite\.ratio .*not measured" tervian-bench-silent
expect 1 "silent\.postgres\.ratio .*not measured" tervian-bench-silent
expect 1 "emptysample\.sqlite\.ms nan .*not a number" tervian-bench-emptysample
expect 1 "claimsnan\.sqlite\.ms nan .*not a number" tervian-bench-claimsnan
expect 1 "claimsnan\.postgres\.ms - .*not a number" tervian-bench-claimsnan
expect 1 "zerop95\.postgres\.the-whole-day\.p95-over-bare nan .*not a number" tervian-bench-zerop95
expect 1 "unlisted\.sqlite\.extra .*not in bench/figures" tervian-bench-unlisted
expect 1 "twice\.sqlite\.ratio .*given twice" tervian-bench-twice
expect 1 "tervian-bench-exits \(exit 3\)" tervian-bench-exits
expect 1 "no benchmark matches: nothing-by-this-name" nothing-by-this-name
# The server on every core leaves the counters none: the day is not played, its figures miss.
every="0-$(( $(getconf _NPROCESSORS_ONLN) - 1 ))"
cores=$every expect 1 "fewer than 4 cores remain for the counters" hospital-day-300-server
cores=$every expect 1 "hospital-day\.postgres\.c300\.paced200\.server[0-9]+\.books .*not measured" hospital-day-300-server
# A miss of one benchmark is not hidden by another's passes.
expect 1 "silent\.sqlite\.ratio .*not measured" tervian-bench-good tervian-bench-silent
[ "$failures" -eq 0 ] && echo "bench/run: every verdict as expected"
exit $((failures > 0))
