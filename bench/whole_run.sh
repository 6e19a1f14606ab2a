#!/usr/bin/env bash
# Whole conversions of generated boards against `cp -r` of the same WWIV tree, run alternately on
# the same machine: the time of each, the system calls per message and per copied file, and the
# peak memory of the conversion at each size; and pelorin --verify of each converted board against
# the conversion's time (it must stay within 1.5x) with its peak memory.
#   bench/whole_run.sh BUILD_DIR WORK_DIR [MESSAGES...]
# MESSAGES are board sizes (posts and letters; default 50000 200000 1000000). Every board has
# 45,000 listed files in its file areas and every fourth message in a file of its own.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$2
shift 2
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(50000 200000 1000000)
rounds=${PELORIN_BENCH_ROUNDS:-3}
files=${PELORIN_BENCH_FILES:-45000}
mkdir -p "$work"
work=$(cd "$work" && pwd)

# One board: DIR/d/WWIV and the starting folder DIR/c/VBBS (kept aside as DIR/vbbs.fresh).
make_board() {
  local dir=$1 messages=$2 files=$3
  rm -rf "$dir"
  # The sample's posts come with a fifth as many letters on top.
  "$build/pelorin-sample" "$dir" --users 200 --messages $((messages * 5 / 6)) --files "$files" \
    --own-files 4 >/dev/null
  cp -a "$dir/c/VBBS" "$dir/vbbs.fresh"
}

# Converts the board once, from a fresh starting folder; prints "SECONDS PEAK_KIB".
convert() {
  local dir=$1
  shift
  rm -rf "$dir/c/VBBS"
  cp -a "$dir/vbbs.fresh" "$dir/c/VBBS"
  (cd "$dir/c/VBBS" &&
    printf 'D:\\WWIV\nN\nSYSOP\n' |
    /usr/bin/time -f '%e %M' -o "$dir/time" "$@" "$build/pelorin" --drive C:=.. --drive D:=../../d \
      --dos-runner none >/dev/null 2>"$dir/err") || {
    echo "the conversion failed:" >&2
    tail -5 "$dir/err" >&2
    exit 1
  }
  cat "$dir/time"
}

# Verifies the converted board once (the installation a conversion left); prints "SECONDS PEAK_KIB".
verify() {
  local dir=$1
  local status=0
  (cd "$dir/c/VBBS" &&
    /usr/bin/time -f '%e %M' -o "$dir/time" "$build/pelorin" --verify --drive C:=.. \
      --drive D:=../../d --wwiv 'D:\WWIV' >"$dir/verify" 2>"$dir/err") || status=$?
  if [ "$status" != 0 ]; then
    echo "the verify found differences (exit $status):" >&2
    tail -5 "$dir/verify" "$dir/err" >&2
    exit 1
  fi
  cat "$dir/time"
}

copy_tree() {
  local dir=$1
  rm -rf "$dir/copy"
  /usr/bin/time -f '%e' -o "$dir/time" cp -r "$dir/d/WWIV" "$dir/copy"
  rm -rf "$dir/copy"
  cat "$dir/time"
}

# System calls of one conversion, from strace's summary.
syscalls() {
  local dir=$1
  rm -rf "$dir/c/VBBS"
  cp -a "$dir/vbbs.fresh" "$dir/c/VBBS"
  (cd "$dir/c/VBBS" &&
    printf 'D:\\WWIV\nN\nSYSOP\n' |
    strace -f -c -o "$dir/strace" "$build/pelorin" --drive C:=.. --drive D:=../../d \
      --dos-runner none >/dev/null 2>&1)
  awk '$NF == "total" { print $(NF-2) }' "$dir/strace"
}

echo "== system calls (strace -c)"
make_board "$work/calls-m" 20000 0
calls_m=$(syscalls "$work/calls-m")
make_board "$work/calls-f" 6 20000
calls_f=$(syscalls "$work/calls-f")
make_board "$work/calls-0" 6 0
calls_0=$(syscalls "$work/calls-0")
awk -v m="$calls_m" -v f="$calls_f" -v z="$calls_0" 'BEGIN {
  printf "  per message:     %.2f  (20,000 messages, a quarter in files of their own)\n", (m - z) / 20000
  printf "  per copied file: %.2f  (20,000 listed files)\n", (f - z) / 20000
}'
rm -rf "$work/calls-m" "$work/calls-f" "$work/calls-0"

for n in "${sizes[@]}"; do
  dir="$work/board-$n"
  echo "== $n messages, $files files"
  make_board "$dir" "$n" "$files"
  du -sh "$dir/d/WWIV" | awk '{ print "  WWIV tree: " $1 }'
  total_convert=0 total_copy=0 total_verify=0 peak=0 verify_peak=0
  for ((round = 1; round <= rounds; ++round)); do
    read -r copy_s < <(copy_tree "$dir")
    read -r convert_s peak_kib < <(convert "$dir")
    read -r verify_s verify_kib < <(verify "$dir")
    echo "  round $round: cp -r ${copy_s}s, conversion ${convert_s}s, peak RSS ${peak_kib} KiB;" \
      "--verify ${verify_s}s, peak RSS ${verify_kib} KiB"
    total_copy=$(awk -v a="$total_copy" -v b="$copy_s" 'BEGIN { print a + b }')
    total_convert=$(awk -v a="$total_convert" -v b="$convert_s" 'BEGIN { print a + b }')
    total_verify=$(awk -v a="$total_verify" -v b="$verify_s" 'BEGIN { print a + b }')
    [ "$peak_kib" -gt "$peak" ] && peak=$peak_kib
    [ "$verify_kib" -gt "$verify_peak" ] && verify_peak=$verify_kib
  done
  awk -v c="$total_convert" -v p="$total_copy" -v r="$rounds" -v k="$peak" -v n="$n" 'BEGIN {
    printf "  conversion %.2fs, cp -r %.2fs: %.2fx cp -r; %.1f us a message; peak RSS %.1f MiB\n",
      c / r, p / r, c / p, 1e6 * c / r / n, k / 1024
  }'
  awk -v v="$total_verify" -v c="$total_convert" -v r="$rounds" -v k="$verify_peak" 'BEGIN {
    printf "  --verify %.2fs: %.2fx the conversion (at most 1.5x); peak RSS %.1f MiB\n",
      v / r, v / c, k / 1024
  }'
  rm -rf "$dir"
done
