#!/usr/bin/env bash
# Times whole storage commands through quenbar-invoke on a store of about 13 MB (100 history
# entries, 50 projects of two versions each, written by storage_bench): load_settings (load and
# validate) and save_settings (load, validate, keep the backup, write), each on a fresh copy of
# the store. Prints the best wall time and its peak memory over $RUNS runs, for every build
# given, so builds can be compared side by side in one run.
#
# Usage: bench/storage_files.sh BUILD_DIR [OTHER_BUILD_DIR ...]
#   (each with quenbar-invoke; the first also with storage_bench)
set -euo pipefail
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
store="$work/store/com.quenbar.desktop"
mkdir -p "$store"
QUENBAR_BENCH_WRITE_STORE="$store" "$1/storage_bench"
echo "store: $(du -k "$store/quenbar.storage.json" | cut -f1) KiB"
settings=$(XDG_DATA_HOME="$work/store" "$1/quenbar-invoke" load_settings '{}')

measure() {  # build command args
  local best_time="" best_mem=""
  for _ in $(seq "$runs"); do
    rm -rf "$work/run" && cp -r "$work/store" "$work/run"
    XDG_DATA_HOME="$work/run" /usr/bin/time -f "%e %M" -o "$work/time" \
      "$1/quenbar-invoke" "$2" "$3" >/dev/null
    read -r seconds kib < "$work/time"
    if [ -z "$best_time" ] || awk "BEGIN{exit !($seconds < $best_time)}"; then
      best_time=$seconds
      best_mem=$((kib / 1024))
    fi
  done
  printf '%-40s %-14s %6ss %5s MiB\n' "$1" "$2" "$best_time" "$best_mem"
}

for build in "$@"; do
  measure "$build" load_settings '{}'
  measure "$build" save_settings "{\"settings\":$settings}"
done
