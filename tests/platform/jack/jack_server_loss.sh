#!/usr/bin/env bash
# The player against a JACK server that goes away: a paced dummy server reached through ALSA's
# default device, ended while the player plays ("playing") or within the idle grace after stop
# ("grace"). Each run checks that the process outlives the server and the idle close that
# follows, that the state says why the sound stopped, and that play sounds again once a server
# is back. Runs alternate between the server exiting (TERM) and being killed (KILL).
#
# Usage: tests/platform/jack/jack_server_loss.sh BUILD_DIR [RUNS] [CASES]
#   BUILD_DIR holds playback_driver; RUNS per case (default 20); CASES "playing grace".
#   Needs jackd2 and libasound2-plugins. Takes about 15 s a run; not part of CI.
set -uo pipefail
build=$1
runs=${2:-20}
cases=${3:-"playing grace"}
driver=$build/playback_driver
work=$(mktemp -d)
export HOME="$work" JACK_NO_START_SERVER=1 PULSE_SERVER=unix:/nonexistent
export JACK_DEFAULT_SERVER=quenbar-loss-$$
cat > "$work/.asoundrc" <<'ASOUND'
pcm.!default { type plug slave { pcm "jackout" } }
pcm.jackout { type jack playback_ports { 0 system:playback_1 1 system:playback_2 } }
ASOUND
jack=
driver_pid=
# Ends what a run left behind: its driver and its server, by their ids.
end_run() {
  if [ -n "$driver_pid" ]; then
    kill -KILL "$driver_pid" 2>/dev/null
    wait "$driver_pid" 2>/dev/null
    driver_pid=
  fi
  if [ -n "$jack" ]; then
    kill -KILL "$jack" 2>/dev/null
    wait "$jack" 2>/dev/null
    jack=
  fi
}
cleanup() {
  end_run
  rm -rf "$work"
}
trap cleanup EXIT

start_jack() {
  jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024 >>"$work/jackd.log" 2>&1 &
  jack=$!
  jack_wait -s "$JACK_DEFAULT_SERVER" -w -t 10 >/dev/null 2>&1
}
end_jack() {
  kill "-$1" "$jack"
  wait "$jack" 2>/dev/null
  jack=
}

# field JSON KEY: status, lastError (or "null"), position (slot a's seconds). The state's
# status is its first member and its lastError its last; slot a's position comes first.
field() {
  local re
  case $2 in
    status) re='^\{"status":"([a-z]+)"' ;;
    lastError) re='"lastError":(null|"[^"]*")\}$' ;;
    position) re='"positionSeconds":([0-9.e+-]+)' ;;
  esac
  if [[ $1 =~ $re ]]; then
    local v=${BASH_REMATCH[1]}
    v=${v#\"}
    echo "${v%\"}"
  else
    echo unreadable
  fi
}

# One run of a case; prints nothing and returns 0 when every check holds, else says why.
one_run() {
  local scenario=$1 signal=$2 line pos
  start_jack
  coproc DRIVER { exec "$driver" 2>>"$work/driver.log"; }
  driver_pid=$DRIVER_PID
  local pid=$DRIVER_PID in=${DRIVER[1]} out=${DRIVER[0]}
  ask() {
    echo "$1" >&"$in" 2>/dev/null || { echo "driver gone before '$1'"; return 1; }
    read -r -t 20 line <&"$out" || { echo "no answer to '$1'"; return 1; }
  }
  expect() {  # expect WHAT KEY VALUE
    local got
    got=$(field "$line" "$2")
    [ "$got" = "$3" ] || { echo "$1: $2 is '$got', expected '$3' ($line)"; return 1; }
  }
  ask load || return 1
  ask play || return 1
  expect "play" status playing || return 1
  sleep 1
  if [ "$scenario" = grace ]; then
    ask stop || return 1
    sleep 1
  fi
  end_jack "$signal"
  sleep 3
  ask state || return 1
  if [ "$scenario" = playing ]; then
    expect "after the server went" status paused || return 1
    case "$(field "$line" lastError)" in
      *"stopped taking audio"*) ;;
      *) echo "after the server went: no reason given ($line)"; return 1 ;;
    esac
  else
    expect "after the server went" status stopped || return 1
  fi
  sleep 6  # past the idle grace: the stream and PortAudio close here
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "driver died past the grace, status $?"
    driver_pid=
    return 1
  fi
  ask state || return 1
  start_jack
  ask play || return 1
  expect "play after the server came back" status playing || return 1
  expect "play after the server came back" lastError null || return 1
  pos=$(field "$line" position)
  sleep 1.5
  ask state || return 1
  awk -v a="$pos" -v b="$(field "$line" position)" 'BEGIN { exit !(b - a > 0.5) }' ||
    { echo "no sound after the server came back ($pos, $line)"; return 1; }
  ask stop || return 1
  exec {in}>&-
  wait "$pid"
  local rc=$?
  driver_pid=
  [ "$rc" = 0 ] || { echo "driver exited with $rc"; return 1; }
  end_jack TERM
  return 0
}

for scenario in $cases; do
  passed=0
  failed=0
  for ((run = 1; run <= runs; run++)); do
    signal=TERM
    ((run % 2 == 0)) && signal=KILL
    if one_run "$scenario" "$signal" >"$work/why"; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
      echo "$scenario run $run ($signal): $(cat "$work/why")"
      [ -n "${KEEP_LOGS:-}" ] && cp "$work/driver.log" "$KEEP_LOGS/driver-$scenario-$run.log"
    fi
    end_run
  done
  echo "$scenario: $passed passed, $failed failed"
done
