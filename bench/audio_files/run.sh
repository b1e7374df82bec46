#!/usr/bin/env bash
# Times `analyze_audio_file` on a 5-minute stereo 44.1 kHz 16-bit track in each format,
# side by side with outside tools on the same file:
#   WAV   against ffmpeg's EBU R128 meter (`ffmpeg -af ebur128=peak=true`), goal: 4x faster;
#   FLAC  against the decoder alone (`flac -d`), goal: at most 1.3x its time;
#   MP3   against the decoder alone (`mpg123`), goal: at most 1.3x its time.
# Peak memory (maximum resident set) is reported for every run, and for a 30-minute WAV
# and FLAC to show that streaming memory does not grow with the file's length.
#
# Usage: bench/audio_files/run.sh [BUILD_DIR]   (a Release build with quenbar-invoke)
# Needs sox, flac, lame and mpg123 (scripts/install-deps); ffmpeg is optional and is
# skipped when missing (apt-get install ffmpeg to compare).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-release}
invoke=$(realpath "$build/quenbar-invoke")
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A track-like signal: two tones, pink noise and a slow swell, so every measure has work.
make_track() {  # seconds name
  sox -n -r 44100 -c 2 -b 16 "$work/$2.wav" synth "$1" sine 220 sine 330 \
    synth "$1" pinknoise mix tremolo 0.5 40 gain -6
  flac -s -5 -f -o "$work/$2.flac" "$work/$2.wav"
  lame --quiet -b 192 "$work/$2.wav" "$work/$2.mp3"
}

# Best wall time (s) and its peak memory (MiB) over $runs runs.
measure() {
  local best_time="" best_mem=""
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
      echo "failed: $*" >&2; cat "$work/err" >&2; exit 1; }
    read -r seconds kib < "$work/time"
    if [ -z "$best_time" ] || awk "BEGIN{exit !($seconds < $best_time)}"; then
      best_time=$seconds
      best_mem=$((kib / 1024))
    fi
  done
  echo "$best_time $best_mem"
}


args() { echo "{\"jobId\":\"bench\",\"path\":\"$work/$1\"}"; }

row() {  # label ours-time ours-mem other-label other-time goal
  local ratio
  ratio=$(awk "BEGIN{printf \"%.2f\", $2 / ($5 > 0 ? $5 : 0.001)}")
  printf '%-6s quenbar %7.2fs %5s MiB | %-22s %7.2fs | ratio %5s  (goal: %s)\n' \
    "$1" "$2" "$3" "$4" "$5" "$ratio" "$6"
}

echo "== 5-minute stereo 44.1 kHz 16-bit track, best of $runs"
make_track 300 track
read -r t_wav m_wav < <(measure "$invoke" analyze_audio_file "$(args track.wav)")
read -r t_flac m_flac < <(measure "$invoke" analyze_audio_file "$(args track.flac)")
read -r t_mp3 m_mp3 < <(measure "$invoke" analyze_audio_file "$(args track.mp3)")
read -r t_flacd _ < <(measure flac -d -s -f -o "$work/out.wav" "$work/track.flac")
read -r t_mpg _ < <(measure mpg123 -q -s "$work/track.mp3")
if command -v ffmpeg >/dev/null; then
  read -r t_ff _ < <(measure ffmpeg -nostats -hide_banner -i "$work/track.wav" \
    -af ebur128=peak=true -f null -)
  row WAV "$t_wav" "$m_wav" "ffmpeg ebur128" "$t_ff" "ratio <= 0.25"
else
  printf 'WAV    quenbar %7.2fs %5s MiB | ffmpeg not installed\n' "$t_wav" "$m_wav"
fi
row FLAC "$t_flac" "$m_flac" "flac -d" "$t_flacd" "ratio <= 1.3"
row MP3 "$t_mp3" "$m_mp3" "mpg123" "$t_mpg" "ratio <= 1.3"

echo "== 30-minute track: streaming memory stays flat"
make_track 1800 long
read -r t_lwav m_lwav < <(RUNS=1 measure "$invoke" analyze_audio_file "$(args long.wav)")
read -r t_lflac m_lflac < <(RUNS=1 measure "$invoke" analyze_audio_file "$(args long.flac)")
printf 'WAV    %7.2fs %5s MiB\nFLAC   %7.2fs %5s MiB   (goal: under 40 MiB)\n' \
  "$t_lwav" "$m_lwav" "$t_lflac" "$m_lflac"
