#!/usr/bin/env bash
# A 100-file folder check on a store with a full history (about 13 MB, written by
# storage_bench), paired in one process with the 100 analyses alone (folder_check_bench), for
# every build given, so builds can be compared side by side in one run. The files are 20-second
# stereo 16-bit WAVs made with sox, kept in $FOLDER when it is set.
#
# Usage: bench/folder_check.sh BUILD_DIR [OTHER_BUILD_DIR ...]   (ROUNDS=3 by default)
set -euo pipefail
rounds=${ROUNDS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=${FOLDER:-$work/folder}
if [ ! -d "$folder" ]; then
  mkdir -p "$folder"
  for n in $(seq 1 100); do
    sox -n -r 44100 -c 2 -b 16 "$folder/track$(printf %03d "$n").wav" \
      synth 20 pinknoise vol 0.3 synth 20 sine mix $((200 + n * 7))
  done
fi
mkdir -p "$work/store/com.quenbar.desktop"
QUENBAR_BENCH_WRITE_STORE="$work/store/com.quenbar.desktop" "$1/storage_bench"

for build in "$@"; do
  echo "== $build  ($(uptime | sed 's/.*load/load/'))"
  "$build/folder_check_bench" "$folder" "$work/store" "$rounds"
done
