#!/usr/bin/env bash
# Whole conversions of generated boards against `cp -r` of the same WWIV tree, run alternately on
# the same machine: the time of each and their ratio, the cost a message (beyond that of the same
# board's files alone) and how it grows from a board a quarter the size, the system calls a message and a copied file, and the peak memory of
# the conversion; and pelorin --verify of each converted board against the conversion's time (it
# must stay within 1.5x) with its peak memory. Two shapes of board:
#   own    the project's own: 45,000 listed files over three areas, every fourth message in a file
#          of its own named as the lookup first tries, names in upper case, WWIV 4.24's layout;
#   mixed  folder and file names in mixed case ("VbBS", "Data", "user.lst"), 50 sub-boards,
#          every seventh message in a file of its own as WWIV names it (so all of them in one
#          large folder), 14,696 listed files in one area, the old user layout.
#   bench/whole_run.sh BUILD_DIR WORK_DIR [MESSAGES...]
# MESSAGES are board sizes (posts and letters; default 50000 200000 250000 1000000). Each size is
# converted and copied PELORIN_BENCH_ROUNDS times (default 3); the medians are compared.
# PELORIN_BENCH_SHAPES (default "own mixed").
set -euo pipefail
build=$(cd "$1" && pwd)
work=$2
shift 2
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(50000 200000 250000 1000000)
rounds=${PELORIN_BENCH_ROUNDS:-3}
read -r -a shapes <<<"${PELORIN_BENCH_SHAPES:-own mixed}"
mkdir -p "$work"
work=$(cd "$work" && pwd)

# The sample's options for a shape, the listed files given apart.
shape_options() {
  case $1 in
    own) echo "--users 200 --own-files 4" ;;
    mixed)
      echo "--users 200 --sub-boards 50 --own-files 7 --wwiv-names --one-file-area --mixed-case" \
        "--wwiv-version old"
      ;;
    *)
      echo "unknown board shape '$1' (own or mixed)" >&2
      exit 2
      ;;
  esac
}
shape_files() { [ "$1" = mixed ] && echo 14696 || echo 45000; }

# One board: DIR/d/WWIV and the starting folder DIR/c/VBBS (whatever their case), the starting
# folder kept aside as DIR/vbbs.fresh.
make_board() {
  local dir=$1 shape=$2 messages=$3 files=$4
  rm -rf "$dir"
  # The sample's posts come with a fifth as many letters on top.
  # shellcheck disable=SC2046
  "$build/pelorin-sample" "$dir" $(shape_options "$shape") --messages $((messages * 5 / 6)) \
    --files "$files" >/dev/null
  cp -a "$(vbbs_of "$dir")" "$dir/vbbs.fresh"
}
vbbs_of() { find "$1/c" -mindepth 1 -maxdepth 1 -iname vbbs; }
wwiv_of() { find "$1/d" -mindepth 1 -maxdepth 1 -iname wwiv; }

# The starting folder made fresh; prints its path.
fresh_start() {
  local dir=$1 vbbs
  vbbs=$(vbbs_of "$dir")
  rm -rf "$vbbs"
  cp -a "$dir/vbbs.fresh" "$vbbs"
  echo "$vbbs"
}

# Converts the board once, from a fresh starting folder; prints "SECONDS PEAK_KIB".
convert() {
  local dir=$1 vbbs
  vbbs=$(fresh_start "$dir")
  (cd "$vbbs" &&
    printf 'D:\\WWIV\nN\nSYSOP\n' |
    /usr/bin/time -f '%e %M' -o "$dir/time" "$build/pelorin" --drive C:=.. --drive D:=../../d \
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
  (cd "$(vbbs_of "$dir")" &&
    /usr/bin/time -f '%e %M' -o "$dir/time" "$build/pelorin" --verify --drive C:=.. \
      --drive D:=../../d --wwiv 'D:\WWIV' >"$dir/verify" 2>"$dir/err") || status=$?
  if [ "$status" != 0 ]; then
    echo "the verify found differences (exit $status):" >&2
    tail -5 "$dir/verify" "$dir/err" >&2
    exit 1
  fi
  cat "$dir/time"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

copy_tree() {
  local dir=$1
  rm -rf "$dir/copy"
  /usr/bin/time -f '%e' -o "$dir/time" cp -r "$(wwiv_of "$dir")" "$dir/copy"
  rm -rf "$dir/copy"
  cat "$dir/time"
}

# System calls of one conversion, from strace's summary.
syscalls() {
  local dir=$1 vbbs
  vbbs=$(fresh_start "$dir")
  (cd "$vbbs" &&
    printf 'D:\\WWIV\nN\nSYSOP\n' |
    strace -f -c -o "$dir/strace" "$build/pelorin" --drive C:=.. --drive D:=../../d \
      --dos-runner none >/dev/null 2>&1)
  awk '$NF == "total" { print $(NF-2) }' "$dir/strace"
}

summary=()
for shape in "${shapes[@]}"; do
  files=$(shape_files "$shape")
  echo "== $shape board: system calls (strace -c)"
  make_board "$work/calls-m" "$shape" 20000 0
  calls_m=$(syscalls "$work/calls-m")
  make_board "$work/calls-f" "$shape" 6 20000
  calls_f=$(syscalls "$work/calls-f")
  make_board "$work/calls-0" "$shape" 6 0
  calls_0=$(syscalls "$work/calls-0")
  read -r per_message per_file < <(awk -v m="$calls_m" -v f="$calls_f" -v z="$calls_0" \
    'BEGIN { printf "%.2f %.2f\n", (m - z) / 20000, (f - z) / 20000 }')
  echo "  per message:     $per_message  (20,000 messages)"
  echo "  per copied file: $per_file  (20,000 listed files)"
  rm -rf "$work/calls-m" "$work/calls-f" "$work/calls-0"

  # The same files with next to no messages, converted in each round too: what a message costs
  # is the rest.
  files_only="$work/board-$shape-files"
  make_board "$files_only" "$shape" 6 "$files"

  declare -A cost=()
  for n in "${sizes[@]}"; do
    dir="$work/board-$shape-$n"
    echo "== $shape board: $n messages, $files files"
    make_board "$dir" "$shape" "$n" "$files"
    du -sh "$(wwiv_of "$dir")" | awk '{ print "  WWIV tree: " $1 }'
    copies=() converts=() files_alone=() verifies=() peak=0 verify_peak=0
    for ((round = 1; round <= rounds; ++round)); do
      read -r copy_s < <(copy_tree "$dir")
      read -r convert_s peak_kib < <(convert "$dir")
      read -r verify_s verify_kib < <(verify "$dir")
      read -r files_s _ < <(convert "$files_only")
      echo "  round $round: cp -r ${copy_s}s, conversion ${convert_s}s (the files alone" \
        "${files_s}s), peak RSS ${peak_kib} KiB; --verify ${verify_s}s, peak RSS ${verify_kib} KiB"
      copies+=("$copy_s") converts+=("$convert_s") files_alone+=("$files_s")
      verifies+=("$verify_s")
      [ "$peak_kib" -gt "$peak" ] && peak=$peak_kib
      [ "$verify_kib" -gt "$verify_peak" ] && verify_peak=$verify_kib
    done
    # Medians: on a shared machine one round may meet another's load.
    copy_s=$(median "${copies[@]}") convert_s=$(median "${converts[@]}")
    files_s=$(median "${files_alone[@]}") verify_s=$(median "${verifies[@]}")
    cost[$n]=$(awk -v c="$convert_s" -v f="$files_s" -v n="$n" 'BEGIN { print 1e6 * (c - f) / n }')
    growth=""
    if [ $((n % 4)) = 0 ] && [ -n "${cost[$((n / 4))]:-}" ]; then
      growth=$(awk -v a="${cost[$n]}" -v b="${cost[$((n / 4))]}" -v q=$((n / 4)) \
        'BEGIN { printf "; %.2fx the %d board'"'"'s a message", a / b, q }')
    fi
    line=$(awk -v c="$convert_s" -v p="$copy_s" -v k="$peak" -v u="${cost[$n]}" -v g="$growth" \
      'BEGIN {
      printf "conversion %.2fs, cp -r %.2fs: %.2fx cp -r; %.2f us a message%s; peak RSS %.1f MiB",
        c, p, c / p, u, g, k / 1024 }')
    echo "  $line"
    summary+=("$shape $n: $line")
    line=$(awk -v v="$verify_s" -v c="$convert_s" -v k="$verify_peak" \
      'BEGIN { printf "--verify %.2fs: %.2fx the conversion (at most 1.5x); peak RSS %.1f MiB",
        v, v / c, k / 1024 }')
    echo "  $line"
    summary+=("$shape $n: $line")
    rm -rf "$dir"
  done
  unset cost
  rm -rf "$files_only"
  summary+=("$shape: $per_message system calls a message, $per_file a copied file")
done
echo "== summary"
printf '  %s\n' "${summary[@]}"
