#!/usr/bin/env bash
# A 100-file folder check on a store with a full history (about 13 MB, written by
# storage_bench), paired in one process with the 100 analyses alone (folder_check_bench), for
# every build given, so builds can be compared side by side in one run. The files are 20-second
# stereo 16-bit WAVs made with sox, kept in $FOLDER when it is set.
#
# The page reads each history answer with its engine's JSON.parse, which the bench process
# cannot run; it stands in with the core's reader and times that apart. When node is there,
# JSON.parse (V8) of the last answer is timed here too, 100 times as in a folder check.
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
  "$build/folder_check_bench" "$folder" "$work/store" "$rounds" "$work/answer.json"
done

if command -v node >/dev/null && [ -s "$work/answer.json" ]; then
  node -e '
    const text = require("fs").readFileSync(process.argv[1], "utf8");
    let best = Infinity;
    for (let round = 0; round < 3; ++round) {
      const start = process.hrtime.bigint();
      for (let i = 0; i < 100; ++i) JSON.parse(text);
      best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e9);
    }
    console.log(`the page side: JSON.parse of the ${(text.length / 1e6).toFixed(2)} MB answer ` +
                `100 times (node) ${best.toFixed(2)} s`);
  ' "$work/answer.json"
fi
