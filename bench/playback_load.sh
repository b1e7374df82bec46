#!/usr/bin/env bash
# Loading a 10-minute 16-bit stereo WAV at 44.1 kHz into a player slot through quenbar-invoke
# (the whole process: start, decode, measure, answer), beside its anchor, sox decoding the
# same file to 32-bit floats, in one run. Prints the median wall time and the largest peak
# memory over $RUNS runs for every quenbar-invoke given, and the decoded samples' size.
#
# Usage: bench/playback_load.sh QUENBAR_INVOKE [OTHER_QUENBAR_INVOKE ...]
set -euo pipefail
runs=${RUNS:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wav="$work/ten-minutes.wav"
sox -n -r 44100 -b 16 -c 2 "$wav" synth 600 sine 440 sine 660 vol 0.5
samples_mib=$(awk "BEGIN{printf \"%.1f\", 600*44100*2*4/1048576}")
echo "decoded samples: $samples_mib MiB"

median() { sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }

measure() {  # label command...
  local label=$1
  shift
  : > "$work/times"
  : > "$work/mems"
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null
    read -r seconds kib < "$work/time"
    echo "$seconds" >> "$work/times"
    echo $((kib / 1024)) >> "$work/mems"
  done
  printf '%-44s median %6ss  peak %5s MiB\n' "$label" "$(median < "$work/times")" \
    "$(sort -n "$work/mems" | tail -1)"
}

measure "sox -t f32 /dev/null" sox "$wav" -t f32 /dev/null
for invoke in "$@"; do
  XDG_DATA_HOME="$work/data" measure "$invoke" "$invoke" load_playback_slot \
    "{\"slot\":\"a\",\"path\":\"$wav\"}"
done
