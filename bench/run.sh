#!/usr/bin/env bash
# Measures stikrep and stikgrid side by side with cat in one run: the time to
# write their largest outputs to /dev/null against cat copying the same bytes
# from the page cache, and stikrep's peak memory on large label files against
# a tiny one.  Usage: bench/run.sh [build-folder]   (default: build/default)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
if [[ ! -x $build/stikrep/stikrep || ! -x $build/stikgrid/stikgrid ]]; then
  cmake --preset default -S "$root" >/dev/null
  cmake --build --preset default >/dev/null
fi
stikrep=$build/stikrep/stikrep
stikgrid=$build/stikgrid/stikgrid
runs=${RUNS:-21}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Prints the median wall time, in milliseconds, of running "$@" $runs times
# with standard output on /dev/null.
median_ms() {
  local times=() start end
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v n="$runs" 'NR == int((n + 1) / 2) { printf "%.2f", $1 / 1000 }'
}

# Prints the peak resident memory, in KiB, of one run of "$@".
peak_kib() {
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
}

compare() {
  local label=$1 reference=$2
  shift 2
  "$@" >/dev/null  # warm up
  cat "$reference" >/dev/null
  local ours theirs
  ours=$(median_ms "$@")
  theirs=$(median_ms cat "$reference")
  printf '%-44s %8s ms   cat %8s ms   ratio %s\n' "$label" "$ours" "$theirs" \
    "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')"
}

# A full 20-row, 80-column label.
{
  printf '%s\n' "$(printf 'S%.0s' {1..80})"
  for ((i = 1; i < 20; i++)); do printf ' %s\n' "$(printf 'x%.0s' {1..80})"; done
} >full.lbl
"$stikrep" -L20 -C80 -N32767 -B0 full.lbl >stikrep.out
"$stikgrid" -C32767 -L2000 -N2 >stikgrid.out
echo "stikrep output: $(stat -c %s stikrep.out) bytes; stikgrid output: $(stat -c %s stikgrid.out) bytes"
echo "median of $runs runs each, output to /dev/null"
compare "stikrep -L20 -C80 -N32767 -B0" stikrep.out "$stikrep" -L20 -C80 -N32767 -B0 full.lbl
compare "stikgrid -C32767 -L2000 -N2" stikgrid.out "$stikgrid" -C32767 -L2000 -N2

# Peak memory: a tiny label, a 100 MB label of one start line and a million
# continuation lines, and a single 50 MB line.
printf 'Tiny\n' >tiny.lbl
{
  printf 'Start\n'
  yes " $(printf 'c%.0s' {1..98})" | head -n 1000000 || true
} >big.lbl
head -c 50000000 /dev/zero | tr '\0' 'w' >oneline.lbl
printf '\n' >>oneline.lbl
echo "peak resident memory (KiB):"
printf '  %-40s %s\n' "tiny label" "$(peak_kib "$stikrep" -N1 tiny.lbl)"
printf '  %-40s %s\n' "$(( $(stat -c %s big.lbl) / 1000000 )) MB label, 1e6 continuation lines" \
  "$(peak_kib "$stikrep" -N1 big.lbl)"
printf '  %-40s %s\n' "single 50 MB line" "$(peak_kib "$stikrep" -N1 oneline.lbl)"

# The reader stops at the second start line: a short label followed by the
# 100 MB file costs no more than the short label alone.
{ printf 'First\n  row\n'; cat big.lbl; } >stops.lbl
echo "median of $runs runs each (stikrep -N1):"
printf '  %-40s %s ms\n' "tiny label" "$(median_ms "$stikrep" -N1 tiny.lbl)"
printf '  %-40s %s ms\n' "label, then 100 MB after a start line" "$(median_ms "$stikrep" -N1 stops.lbl)"
printf '  %-40s %s ms\n' "100 MB label read to its end" "$(median_ms "$stikrep" -N1 big.lbl)"
