#!/usr/bin/env bash
# The player's idle cost before and after a play, against a paced dummy JACK server reached
# through ALSA's default device: once with the stream kept open (how the player behaved before
# it closed idle streams) and once with the idle grace, in one run.
#
# Usage: bench/playback_idle.sh BUILD_DIR   (with playback_idle_bench; needs jackd and
#        libasound2-plugins)
set -euo pipefail
work=$(mktemp -d)
export HOME="$work" JACK_NO_START_SERVER=1 PULSE_SERVER=unix:/nonexistent
cat > "$work/.asoundrc" <<'ASOUND'
pcm.!default { type plug slave { pcm "jackout" } }
pcm.jackout { type jack playback_ports { 0 system:playback_1 1 system:playback_2 } }
ASOUND
jackd -n quenbar-bench -d dummy -r 48000 -p 1024 >/dev/null 2>&1 &
jack=$!
export JACK_DEFAULT_SERVER=quenbar-bench
trap 'kill $jack; wait $jack 2>/dev/null; rm -rf "$work"' EXIT
sleep 2
"$1/playback_idle_bench" 100000 "${QUIET:-10}"
"$1/playback_idle_bench" 5 "${QUIET:-10}"
