#!/usr/bin/env bash
# Measures the programs side by side with reference commands in one run;
# every figure is a ratio to a reference measured in the same run, never a
# time of its own.  Usage: bench/run.sh [build-folder]  (default: build/default)
#
#   1. small jobs: one copy of a small label, one ruler label, against cat of
#      a file holding the same output (the cost of starting the program);
#   2. large outputs to /dev/null, against cat of the same bytes;
#   3. large outputs into a pipe read 1 MiB at a time, against cat of the
#      same bytes and against a minimal writer (one prebuilt 256 KiB block
#      again and again into a pipe grown to 1 MiB): the practical limit;
#   4. reading a 100 MB label file to its end, against cat of the file: one
#      of comments and short lines, and three of comment lines alone, of 14,
#      43 and 200 bytes a line;
#   5. stiklist on lists of 100,000 and 1,000,000 labels, against cat of its
#      output, and on 1,000,000 against the bare loop (bare_list.cc: one loop
#      that reads, lays out and writes the same bytes, and does nothing else);
#   6. stiklist -E850 on the 1,000,000 labels in UTF-8, against the list
#      without -E;
#   7. stiklist three across, against one across;
#   8. stikmerge on 1,000,000 CSV records, against cat of its output and
#      the bare loop, and on 100,000, against stiklist on the label file of
#      the same labels;
#   9. peak memory, which stays flat whatever the file or the count;
#  10. the ratios again, each beside the figure it is held against: the goal
#      it is to meet, or the figure of the run recorded before it.
# RUNS sets the runs of the large jobs (default 21), SMALL_RUNS those of the
# small ones (default 400).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
if [[ ! -x $build/stikrep/stikrep || ! -x $build/stikgrid/stikgrid || ! -x $build/stiklist/stiklist ||
  ! -x $build/stikmerge/stikmerge ]]; then
  cmake --preset default -S "$root" >/dev/null
  cmake --build --preset default >/dev/null
fi
stikrep=$build/stikrep/stikrep
stikgrid=$build/stikgrid/stikgrid
stiklist=$build/stiklist/stiklist
stikmerge=$build/stikmerge/stikmerge
runs=${RUNS:-21}
small_runs=${SMALL_RUNS:-400}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -O2 -std=c++20 -o "$work/timer" "$root/bench/timer.cc"
c++ -O2 -std=c++20 -o "$work/block_writer" "$root/bench/block_writer.cc"
c++ -O2 -std=c++20 -o "$work/bare_list" "$root/bench/bare_list.cc"
timer=$work/timer
cd "$work"

# measure NAME AGAINST TIMER-ARGUMENTS...: runs the timer, shows what it
# prints, and keeps the ratio of the first command (and, with a third, that
# of the second, named by $middle: cat unless set) for the summary, beside
# the figure it is held against.
summary=()
measure() {
  local name=$1 against=$2 out ratio
  local middle=${middle:-cat}
  shift 2
  # The files just made are written out first, so that the kernel's
  # writing them back to disk does not slow the runs being timed.
  sync
  out=$("$timer" "$@")
  printf '%s\n' "$out"
  ratio=$(awk -v middle="$middle" 'NR == 1 { r = $4 } NR == 2 { s = $4 } END { if (NR > 2) r = r " (" middle " " s ")"; print r }' <<<"$out")
  summary+=("$(printf '  %-52s %-14s %s' "$name" "$ratio" "$against")")
}

echo "== 1. small jobs, $small_runs interleaved runs each, output to /dev/null"
cp "$root/examples/address.lbl" .
"$stikrep" -N1 address.lbl >address.out
"$stikgrid" -N1 >ruler.out
measure "small job, stikrep -N1 / cat" "before: 0.86" --runs "$small_runs" -- "$stikrep" -N1 address.lbl -- /bin/cat address.out
measure "small job, stikgrid -N1 / cat" "before: 0.77" --runs "$small_runs" -- "$stikgrid" -N1 -- /bin/cat ruler.out

echo "== 2. large outputs to /dev/null, $runs runs each"
{
  printf '%s\n' "$(printf 'S%.0s' {1..80})"
  for ((i = 1; i < 20; i++)); do printf ' %s\n' "$(printf 'x%.0s' {1..80})"; done
} >full.lbl
"$stikrep" -L20 -C80 -N32767 -B0 full.lbl >stikrep.out
"$stikgrid" -C32767 -L2000 -N2 >stikgrid.out
echo "stikrep -L20 -C80 -N32767 -B0: $(stat -c %s stikrep.out) bytes; stikgrid -C32767 -L2000 -N2: $(stat -c %s stikgrid.out) bytes"
measure "stikrep to /dev/null / cat" "before: 0.27" --runs "$runs" -- "$stikrep" -L20 -C80 -N32767 -B0 full.lbl -- /bin/cat stikrep.out
measure "stikgrid to /dev/null / cat" "before: 0.13" --runs "$runs" -- "$stikgrid" -C32767 -L2000 -N2 -- /bin/cat stikgrid.out

echo "== 3. the same into a pipe read 1 MiB at a time; the last line is the minimal writer"
measure "stikrep into a pipe / minimal writer" "before: 0.95" --pipe --runs "$runs" \
  -- "$stikrep" -L20 -C80 -N32767 -B0 full.lbl -- /bin/cat stikrep.out -- "$work/block_writer" "$(stat -c %s stikrep.out)"
measure "stikgrid into a pipe / minimal writer" "before: 1.00" --pipe --runs "$runs" \
  -- "$stikgrid" -C32767 -L2000 -N2 -- /bin/cat stikgrid.out -- "$work/block_writer" "$(stat -c %s stikgrid.out)"

echo "== 4. a 100 MB label file of comments and short lines, read to its end"
# Alternate comments and short indented lines (continuation lines before the
# first label, which are read and passed over), one label at the very end.
comment="; a comment about this part of the label file, its layout"
short="  a short continuation line"
yes "$comment"$'\n'"$short" | head -c 100000000 >big.lbl || true
printf '\nLabel at the end\n' >>big.lbl
echo "big.lbl: $(stat -c %s big.lbl) bytes, $(wc -l <big.lbl) lines"
measure "reading 27- and 58-byte lines / cat" "before: 1.55" --runs "$runs" -- "$stikrep" -N1 big.lbl -- /bin/cat big.lbl
# Comment lines alone, of 14, 43 and 200 bytes with their newline.
for width in 14 43 200; do
  yes ";$(head -c $((width - 2)) /dev/zero | tr '\0' 'c')" | head -c 100000000 >"comments-$width.lbl" || true
  printf 'Label at the end\n' >>"comments-$width.lbl"
done
goal_14="goal: 2.5 (before: 2.19)"
goal_43="goal: 2.0 (before: 1.53)"
goal_200="before: 1.49"
for width in 14 43 200; do
  goal=goal_$width
  echo "comments-$width.lbl: $(stat -c %s "comments-$width.lbl") bytes, $(wc -l <"comments-$width.lbl") lines"
  measure "reading $width-byte comment lines / cat" "${!goal}" --runs "$runs" -- "$stikrep" -N1 "comments-$width.lbl" \
    -- /bin/cat "comments-$width.lbl"
done

echo "== 5. stiklist on 100,000 and 1,000,000 labels of three lines"
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "Resident %06d\n  %d Harbour View\n  Portsmouth PO1 %dAA\n", i, i % 500, i % 9 }' \
  >list-1m.lbl
head -n 300000 list-1m.lbl >list.lbl
"$stiklist" -L3 -C30 -B2 list.lbl >list.out
"$stiklist" -L3 -C30 -B2 list-1m.lbl >list-1m.out
echo "list.lbl: $(stat -c %s list.lbl) bytes; output: $(stat -c %s list.out) bytes"
echo "list-1m.lbl: $(stat -c %s list-1m.lbl) bytes; output: $(stat -c %s list-1m.out) bytes"
measure "stiklist, 100,000 labels / cat" "before: 3.87" --runs "$runs" -- "$stiklist" -L3 -C30 -B2 list.lbl -- /bin/cat list.out
# The bare loop does the same job, or it would be no reference.
"$work/bare_list" list 30 3 2 list-1m.lbl | cmp - list-1m.out
middle="bare loop" measure "stiklist, 1,000,000 labels / cat" "goal: 4 (before: 9.60)" --runs "$runs" \
  -- "$stiklist" -L3 -C30 -B2 list-1m.lbl -- "$work/bare_list" list 30 3 2 list-1m.lbl -- /bin/cat list-1m.out
measure "stiklist / the bare loop, 1,000,000 labels" "first run" --runs "$runs" \
  -- "$stiklist" -L3 -C30 -B2 list-1m.lbl -- "$work/bare_list" list 30 3 2 list-1m.lbl

echo "== 6. stiklist -E850 on the 1,000,000 labels in UTF-8, against the list without -E"
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "R\xc3\xa9sident %06d\n  %d Stra\xc3\x9fe am See\n  K\xc3\xb6ln %dAA\n", i, i % 500, i % 9 }' \
  >list-utf8.lbl
"$stiklist" -E850 -L3 -C30 -B2 list-utf8.lbl >/dev/null
echo "list-utf8.lbl: $(stat -c %s list-utf8.lbl) bytes"
measure "stiklist -E850 / without -E, 1,000,000 labels" "goal: 1.2 (before: 1.40)" --runs "$runs" \
  -- "$stiklist" -E850 -L3 -C30 -B2 list-utf8.lbl -- "$stiklist" -L3 -C30 -B2 list-utf8.lbl

echo "== 7. stiklist three across, against one across, on the 1,000,000 labels"
measure "stiklist -A3 / one across, 1,000,000 labels" "goal: 1.2 (before: 1.16)" --runs "$runs" \
  -- "$stiklist" -A3 -G1 -L3 -C25 -B2 list-1m.lbl -- "$stiklist" -L3 -C25 -B2 list-1m.lbl

echo "== 8. stikmerge on 1,000,000 records, against cat of its output; on 100,000, against stiklist"
printf '{Name}\n  {Street}\n  {City} {Zip}\n' >template.lbl
awk 'BEGIN { print "Name,Street,City,Zip"; for (i = 0; i < 1000000; i++) printf "Resident %06d,%d Harbour View,Portsmouth,PO1 %dAA\n", i, i % 500, i % 9 }' \
  >records-1m.csv
head -n 100001 records-1m.csv >records.csv
awk -F, 'NR > 1 { printf "%s\n  %s\n  %s %s\n", $1, $2, $3, $4 }' records.csv >records.lbl
"$stikmerge" -L3 -C30 -B2 template.lbl records-1m.csv >merge-1m.out
"$stikmerge" -L3 -C30 -B2 template.lbl records.csv >merge.out
"$stiklist" -L3 -C30 -B2 records.lbl >records.out
cmp merge.out records.out && echo "the same $(stat -c %s merge.out) bytes"
echo "records-1m.csv: $(stat -c %s records-1m.csv) bytes; output: $(stat -c %s merge-1m.out) bytes"
"$work/bare_list" merge 30 3 2 records-1m.csv | cmp - merge-1m.out
middle="bare loop" measure "stikmerge, 1,000,000 records / cat" "goal: 4 (before: 17.4)" --runs "$runs" \
  -- "$stikmerge" -L3 -C30 -B2 template.lbl records-1m.csv -- "$work/bare_list" merge 30 3 2 records-1m.csv \
  -- /bin/cat merge-1m.out
measure "stikmerge / the bare loop, 1,000,000 records" "first run" --runs "$runs" \
  -- "$stikmerge" -L3 -C30 -B2 template.lbl records-1m.csv -- "$work/bare_list" merge 30 3 2 records-1m.csv
measure "stikmerge / stiklist, 100,000 labels" "before: 1.62" --runs "$runs" \
  -- "$stikmerge" -L3 -C30 -B2 template.lbl records.csv -- "$stiklist" -L3 -C30 -B2 records.lbl

echo "== 9. peak resident memory (KiB)"
peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
printf 'Tiny\n' >tiny.lbl
head -c 50000000 /dev/zero | tr '\0' 'w' >oneline.lbl
printf '\n' >>oneline.lbl
printf '  %-44s %s\n' "stikrep, tiny label" "$(peak_kib "$stikrep" -N1 tiny.lbl)"
printf '  %-44s %s\n' "stikrep, 100 MB label file" "$(peak_kib "$stikrep" -N1 big.lbl)"
printf '  %-44s %s\n' "stikrep, single 50 MB line" "$(peak_kib "$stikrep" -N1 oneline.lbl)"
printf '  %-44s %s\n' "stikrep, 32767 full copies" "$(peak_kib "$stikrep" -L20 -C80 -N32767 -B0 full.lbl)"
printf '  %-44s %s\n' "stiklist, 100,000 labels" "$(peak_kib "$stiklist" -L3 -C30 -B2 list.lbl)"
printf '  %-44s %s\n' "stiklist, single 50 MB line" "$(peak_kib "$stiklist" -N1 oneline.lbl)"
printf '  %-44s %s\n' "stiklist -E850, 1,000,000 labels" "$(peak_kib "$stiklist" -E850 -L3 -C30 -B2 list-utf8.lbl)"
printf '  %-44s %s\n' "stiklist -A3, 1,000,000 labels" "$(peak_kib "$stiklist" -A3 -G1 -L3 -C25 -B2 list-1m.lbl)"
printf '  %-44s %s\n' "stiklist, 1,000,000 labels" "$(peak_kib "$stiklist" -L3 -C30 -B2 list-1m.lbl)"
printf '  %-44s %s\n' "stikrep, 100 MB of 14-byte comment lines" "$(peak_kib "$stikrep" -N1 comments-14.lbl)"
printf '  %-44s %s\n' "stikmerge, 100,000 records" "$(peak_kib "$stikmerge" -L3 -C30 -B2 template.lbl records.csv)"
printf '  %-44s %s\n' "stikmerge, 1,000,000 records" "$(peak_kib "$stikmerge" -L3 -C30 -B2 template.lbl records-1m.csv)"
printf '  %-44s %s\n' "cat, tiny file" "$(peak_kib /bin/cat tiny.lbl)"

echo "== 10. the ratios of this run, each beside the figure it is held against"
printf '  %-52s %-14s %s\n' "what" "ratio" "against"
printf '%s\n' "${summary[@]}"
