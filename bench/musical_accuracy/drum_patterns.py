#!/usr/bin/python3
"""Render plain General MIDI drum loops with a known tempo through fluidsynth.

usage: drum_patterns.py OUTDIR [SOUNDFONT]
writes OUTDIR/wav/*.wav and OUTDIR/truth.json (tempo, pattern; no key: drums only).
Patterns, 20 s each at 70 to 180 BPM:
  straight  kick on 1 and 3, snare on 2 and 4, closed hats on eighths
  halftime  kick on 1 (and the "and" of 4), snare on 3, closed hats on eighths
needs: fluidsynth, fluid-soundfont-gm and python3-mido (Debian packages)."""
import json, os, subprocess, sys
import mido

TPB = 480
TEMPOS = [70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 174, 180]
KICK, SNARE, HAT = 36, 38, 42


def pattern(style, bpm):
    bars = max(4, round(20.0 * bpm / 240.0))
    events = []

    def hit(note, tick, vel):
        events.append((tick, mido.Message('note_on', channel=9, note=note, velocity=vel)))
        events.append((tick + TPB // 4, mido.Message('note_off', channel=9, note=note, velocity=0)))

    for b in range(bars):
        t = b * 4 * TPB
        for i in range(8):
            hit(HAT, t + i * TPB // 2, 60 if i % 2 else 80)
        if style == 'straight':
            for beat in (0, 2):
                hit(KICK, t + beat * TPB, 110)
            for beat in (1, 3):
                hit(SNARE, t + beat * TPB, 100)
        else:
            hit(KICK, t, 110)
            hit(KICK, t + 3 * TPB + TPB // 2, 90)
            hit(SNARE, t + 2 * TPB, 100)
    mid = mido.MidiFile(ticks_per_beat=TPB)
    track = mido.MidiTrack()
    mid.tracks.append(track)
    track.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(bpm), time=0))
    events.sort(key=lambda e: (e[0], e[1].type == 'note_on'))
    last = 0
    for tick, msg in events:
        track.append(msg.copy(time=tick - last))
        last = tick
    return mid


def main():
    out = sys.argv[1]
    sf = sys.argv[2] if len(sys.argv) > 2 else '/usr/share/sounds/sf2/FluidR3_GM.sf2'
    os.makedirs(f'{out}/mid', exist_ok=True)
    os.makedirs(f'{out}/wav', exist_ok=True)
    truth = {}
    for style in ('straight', 'halftime'):
        for bpm in TEMPOS:
            name = f'drums_{style}_{bpm}'
            pattern(style, bpm).save(f'{out}/mid/{name}.mid')
            subprocess.run(['fluidsynth', '-ni', '-q', '-g', '0.5', '-r', '44100',
                            '-F', f'{out}/wav/{name}.wav', sf, f'{out}/mid/{name}.mid'],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            truth[name] = dict(tempo=bpm, pattern=style)
    json.dump(truth, open(f'{out}/truth.json', 'w'), indent=1)


if __name__ == '__main__':
    main()
