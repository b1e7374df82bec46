#!/usr/bin/env bash
# Times `analyze_audio_file` on a 5-minute stereo 44.1 kHz 16-bit track in each format, in
# paired runs (ours, then the outside tool, $RUNS times) side by side with outside tools on
# the same file:
#   WAV   against ffmpeg's EBU R128 meter (`ffmpeg -af ebur128=peak=true:framelog=verbose`),
#         goal: at least 8x faster (ratio <= 0.125);
#   FLAC  against the decoder alone (`flac -d` to /dev/null), goal: at most 1.15x its wall
#         time and 1.8x its CPU time;
#   MP3   against the decoder alone (`mpg123` to /dev/null), the same goals.
# Ratios are the median of the per-pair ratios; times the best run. Then peak memory (maximum
# resident set of the whole process) for the analysis of 3-hour WAV, FLAC and MP3 files (goal:
# under 40 MiB) and for a spectrum comparison of two 10-minute files (goal: under 60 MiB).
#
# Usage: bench/audio_files/run.sh [BUILD_DIR [OTHER_BUILD_DIR ...]]   (optimised builds with
#   quenbar-invoke; every build is measured on the same files, so builds compare side by side)
# Needs sox, flac, lame and mpg123 (scripts/install-deps); ffmpeg is optional and is
# skipped when missing (apt-get install ffmpeg to compare). LONG=0 skips the 3-hour files
# (they need about 3.5 GB in $TMPDIR and a few minutes to make).
set -euo pipefail
cd "$(dirname "$0")/../.."
builds=("${@:-build-release}")
runs=${RUNS:-5}
long=${LONG:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A track-like signal: two tones, pink noise and a slow swell, so every measure has work.
make_wav() {  # seconds name
  sox -n -r 44100 -c 2 -b 16 "$work/$2.wav" synth "$1" sine 220 sine 330 \
    synth "$1" pinknoise mix tremolo 0.5 40 gain -6
}
make_track() {  # seconds name
  make_wav "$1" "$2"
  flac -s -5 -f -o "$work/$2.flac" "$work/$2.wav"
  lame --quiet -b 192 "$work/$2.wav" "$work/$2.mp3"
}

# One run: "wall cpu peak_mib" (cpu = user + system seconds).
run_once() {
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
    echo "failed: $*" >&2; cat "$work/err" >&2; exit 1; }
  awk '{printf "%s %.2f %d\n", $1, $2 + $3, $4 / 1024}' "$work/time"
}

median() { sort -g | awk '{v[NR]=$1} END{print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# Paired runs of two commands given as two functions; prints
# "best_wall_a cpu_a mem_a best_wall_b cpu_b median_wall_ratio median_cpu_ratio".
paired() {  # fn_a fn_b
  local wa ca ma wb cb best_a="" best_b="" cpu_a="" cpu_b="" mem_a=""
  : > "$work/wall_ratios"; : > "$work/cpu_ratios"
  for _ in $(seq "$runs"); do
    read -r wa ca ma < <($1)
    read -r wb cb _ < <($2)
    awk "BEGIN{print $wa / ($wb > 0 ? $wb : 0.001)}" >> "$work/wall_ratios"
    awk "BEGIN{print $ca / ($cb > 0 ? $cb : 0.001)}" >> "$work/cpu_ratios"
    if [ -z "$best_a" ] || awk "BEGIN{exit !($wa < $best_a)}"; then best_a=$wa; cpu_a=$ca; mem_a=$ma; fi
    if [ -z "$best_b" ] || awk "BEGIN{exit !($wb < $best_b)}"; then best_b=$wb; cpu_b=$cb; fi
  done
  echo "$best_a $cpu_a $mem_a $best_b $cpu_b $(median < "$work/wall_ratios") $(median < "$work/cpu_ratios")"
}

analyse() { run_once "$invoke" analyze_audio_file "{\"jobId\":\"bench\",\"path\":\"$work/$1\"}"; }
ours_wav() { analyse track.wav; }
ours_flac() { analyse track.flac; }
ours_mp3() { analyse track.mp3; }
ffmpeg_wav() {
  run_once ffmpeg -nostats -hide_banner -i "$work/track.wav" \
    -af ebur128=peak=true:framelog=verbose -f null -
}
flac_decode() { run_once flac -d -s -c "$work/track.flac"; }
mpg123_decode() { run_once mpg123 -q -s "$work/track.mp3"; }

row() {  # label other-label goal paired-output...
  local label=$1 other=$2 goal=$3
  shift 3
  printf '%-5s quenbar %6.2fs cpu %6.2fs %4s MiB | %-15s %6.2fs cpu %6.2fs | ratio wall %5.2f cpu %5.2f  (goal: %s)\n' \
    "$label" "$1" "$2" "$3" "$other" "$4" "$5" "$6" "$7" "$goal"
}

echo "== 5-minute stereo 44.1 kHz 16-bit track, $runs paired runs (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
make_track 300 track
for build in "${builds[@]}"; do
  invoke=$(realpath "$build/quenbar-invoke")
  echo "-- $build"
  if command -v ffmpeg >/dev/null; then
    row WAV "ffmpeg ebur128" "wall ratio <= 0.125" $(paired ours_wav ffmpeg_wav)
  else
    read -r t_wav c_wav m_wav < <(ours_wav)
    printf 'WAV   quenbar %6.2fs cpu %6.2fs %4s MiB | ffmpeg not installed\n' "$t_wav" "$c_wav" "$m_wav"
  fi
  row FLAC "flac -d" "wall <= 1.15, cpu <= 1.8" $(paired ours_flac flac_decode)
  row MP3 "mpg123" "wall <= 1.15, cpu <= 1.8" $(paired ours_mp3 mpg123_decode)
done

echo "== spectrum comparison of two 10-minute tracks (goal: under 60 MiB)"
make_track 600 ten_a
make_wav 600 ten_b
for build in "${builds[@]}"; do
  invoke=$(realpath "$build/quenbar-invoke")
  echo "-- $build"
  for pair in "ten_a.wav ten_b.wav" "ten_a.flac ten_b.wav" "ten_a.mp3 ten_b.wav"; do
    read -r a b <<< "$pair"
    read -r t c m < <(run_once "$invoke" compare_audio_spectrum \
      "{\"jobId\":\"bench\",\"aPath\":\"$work/$a\",\"bPath\":\"$work/$b\"}")
    printf '%-22s %6.2fs cpu %6.2fs %4s MiB\n' "$a + $b" "$t" "$c" "$m"
  done
done

if [ "$long" = 1 ]; then
  echo "== 3-hour track: memory does not grow with the file (goal: under 40 MiB)"
  # Eighteen copies of the 10-minute track; the MP3 is joined frame by frame (no tag frame).
  sox "$work/ten_a.wav" "$work/long.wav" repeat 17
  flac -s -5 -f -o "$work/long.flac" "$work/long.wav"
  lame --quiet -t -b 192 "$work/ten_a.wav" "$work/ten_t.mp3"
  for _ in $(seq 18); do cat "$work/ten_t.mp3"; done > "$work/long.mp3"
  for build in "${builds[@]}"; do
    invoke=$(realpath "$build/quenbar-invoke")
    echo "-- $build"
    for file in long.wav long.flac long.mp3; do
      read -r t c m < <(analyse "$file")
      printf '%-10s %7.2fs cpu %7.2fs %4s MiB\n' "$file" "$t" "$c" "$m"
    done
  done
fi
