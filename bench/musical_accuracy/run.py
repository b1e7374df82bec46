#!/usr/bin/python3
"""Accuracy of the musical inspector's tempo and key on rendered General MIDI material and
on loops of recorded drum samples.

usage: bench/musical_accuracy/run.py [BUILD_DIR] [--work DIR] [--seeds 1,2,3] [--jobs N]
Renders, once into the work folder (default $TMPDIR/quenbar-musical-accuracy; kept between
runs, rendering takes a while), for each seed the generated pieces of
/work/shared/tools/gm_pieces.py (path in $GM_PIECES) with and without drums and the 24 loops
of recorded drums of /work/shared/tools/sampled_drums.py (path in $SAMPLED_DRUMS), and the
drum loops of drum_patterns.py beside this script; then runs `analyze_audio_file` through
BUILD_DIR's quenbar-invoke on every file and prints a table per file and counts per set:
  tempo  exact (within 2 %), octave (half or double), wrong, none; and the median and
         largest error of the exact answers, in percent of the true tempo
  key    same, relative, fifth (same mode, a fifth up or down), parallel, other, none
Drum loops have no key: any key they get is listed with its confidence.
Needs fluidsynth, fluid-soundfont-gm, python3-mido, python3-numpy, sox and lmms-common (its
drum samples) from Debian:
  apt-get install -y --no-install-recommends fluidsynth fluid-soundfont-gm python3-mido \
      python3-numpy sox lmms-common
Run by hand; CI does not run it."""
import concurrent.futures, json, os, statistics, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PCN = ["c", "cSharp", "d", "dSharp", "e", "f", "fSharp", "g", "gSharp", "a", "aSharp", "b"]


def option(name, default):
    if name in sys.argv:
        return sys.argv[sys.argv.index(name) + 1]
    return default


def positional():
    out = []
    skip = False
    for arg in sys.argv[1:]:
        if skip:
            skip = False
        elif arg.startswith('--'):
            skip = True
        else:
            out.append(arg)
    return out


BUILD = (positional() or ['build'])[0]
WORK = option('--work', os.path.join(tempfile.gettempdir(), 'quenbar-musical-accuracy'))
SEEDS = [int(s) for s in option('--seeds', '1,2,3').split(',')]
JOBS = int(option('--jobs', '3'))
GM_PIECES = os.environ.get('GM_PIECES', '/work/shared/tools/gm_pieces.py')
SAMPLED_DRUMS = os.environ.get('SAMPLED_DRUMS', '/work/shared/tools/sampled_drums.py')
INVOKE = os.path.abspath(os.path.join(BUILD, 'quenbar-invoke'))


def render(folder, command):
    if os.path.exists(os.path.join(folder, 'truth.json')):
        return
    print(f'rendering {folder} ...', file=sys.stderr, flush=True)
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)


def find(node, key):
    if isinstance(node, dict):
        if key in node:
            return node[key]
        for value in node.values():
            found = find(value, key)
            if found is not None:
                return found
    elif isinstance(node, list):
        for value in node:
            found = find(value, key)
            if found is not None:
                return found
    return None


def analyse(path):
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, XDG_DATA_HOME=data)
        done = subprocess.run([INVOKE, 'analyze_audio_file',
                               json.dumps({'jobId': 'accuracy', 'path': path})],
                              env=env, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f'{path}: {done.stderr.strip()}')
    answer = [line for line in done.stdout.splitlines() if line and not line.startswith('event ')]
    musical = find(json.loads(answer[-1]), 'musicalAnalysis') or {}
    return musical.get('bpm'), musical.get('key')


def tempo_class(bpm, truth):
    if bpm is None:
        return 'none'
    value = bpm['value']
    if abs(value - truth) <= 0.02 * truth:
        return 'exact'
    if any(abs(value - truth * f) <= 0.02 * truth * f for f in (0.5, 2.0)):
        return 'octave'
    return 'wrong'


def key_class(key, tonic, mode):
    if key is None:
        return 'none'
    got = PCN.index(key['tonic'])
    if key['mode'] == mode and got == tonic:
        return 'same'
    if key['mode'] != mode:
        relative = (tonic + 9) % 12 if mode == 'major' else (tonic + 3) % 12
        if got == relative:
            return 'relative'
        if got == tonic:
            return 'parallel'
        return 'other'
    return 'fifth' if (got - tonic) % 12 in (5, 7) else 'other'


def describe(bpm, key):
    tempo = '-' if bpm is None else f"{bpm['value']:.1f} ({bpm['confidence']:.2f})"
    named = '-' if key is None else f"{key['tonic']} {key['mode']} ({key['confidence']:.2f})"
    return tempo, named


TEMPO_CLASSES = ['exact', 'octave', 'wrong', 'none']
KEY_CLASSES = ['same', 'relative', 'fifth', 'parallel', 'other', 'none']


def precision(errors):
    if not errors:
        return 'median -, largest -'
    return f'median {statistics.median(errors):.2f} %, largest {max(errors):.2f} %'


def run_set(label, folder):
    truth = json.load(open(os.path.join(folder, 'truth.json')))
    names = sorted(truth)
    paths = [os.path.join(folder, 'wav', name + '.wav') for name in names]
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        results = list(pool.map(analyse, paths))
    tempo_counts = dict.fromkeys(TEMPO_CLASSES, 0)
    errors = []
    key_counts = dict.fromkeys(KEY_CLASSES, 0)
    drum_keys = []
    print(f'\n== {label}')
    print(f"{'file':<34} {'tempo':>5} {'reported':>14} {'class':<7}  {'key':<14} {'reported':<24} class")
    for name, (bpm, key) in zip(names, results):
        info = truth[name]
        t_class = tempo_class(bpm, info['tempo'])
        tempo_counts[t_class] += 1
        if t_class == 'exact':
            errors.append(100.0 * abs(bpm['value'] - info['tempo']) / info['tempo'])
        tempo, named = describe(bpm, key)
        if 'tonic' in info:
            true_key = f"{info['tonic']} {info['mode']}"
            k_class = key_class(key, PCN.index(info['tonic']), info['mode'])
            key_counts[k_class] += 1
        else:
            true_key = '(none)'
            k_class = 'none' if key is None else 'named'
            if key is not None:
                drum_keys.append(key['confidence'])
        print(f"{name:<34} {info['tempo']:>5} {tempo:>14} {t_class:<7}  {true_key:<14} {named:<24} {k_class}")
    print('tempo: ' + ', '.join(f'{c} {tempo_counts[c]}' for c in TEMPO_CLASSES) + f' (of {len(names)})' +
          f'; error of the exact ones {precision(errors)}')
    if any('tonic' in truth[n] for n in names):
        print('key:   ' + ', '.join(f'{c} {key_counts[c]}' for c in KEY_CLASSES))
    else:
        print(f'key:   named on {len(drum_keys)} of {len(names)} drum loops' +
              (f', highest confidence {max(drum_keys):.2f}' if drum_keys else ''))
    key_summary = (' '.join(f'{c} {key_counts[c]:>2}' for c in KEY_CLASSES)
                   if any('tonic' in truth[n] for n in names) else
                   f'named on {len(drum_keys)} of {len(names)}' +
                   (f' (confidence up to {max(drum_keys):.2f})' if drum_keys else ''))
    return label, tempo_counts, precision(errors), key_summary


def main():
    if not os.access(INVOKE, os.X_OK):
        sys.exit(f'no quenbar-invoke in {BUILD}')
    os.makedirs(WORK, exist_ok=True)
    sets = []
    for seed in SEEDS:
        for drums in (True, False):
            folder = os.path.join(WORK, f'seed{seed}' + ('' if drums else '_nodrums'))
            render(folder, ['/usr/bin/python3', GM_PIECES, folder, '--seed', str(seed)] +
                   ([] if drums else ['--no-drums']))
            sets.append((f'seed {seed}, ' + ('with drums' if drums else 'without drums'), folder))
        sampled = os.path.join(WORK, f'sampled{seed}')
        render(sampled, ['/usr/bin/python3', SAMPLED_DRUMS, sampled, '--seed', str(seed)])
        sets.append((f'seed {seed}, sampled drums', sampled))
    drums = os.path.join(WORK, 'drums')
    render(drums, ['/usr/bin/python3', os.path.join(HERE, 'drum_patterns.py'), drums])
    sets.append(('drum loops, 70-180 BPM', drums))
    summary = [run_set(label, folder) for label, folder in sets]
    print('\n== summary')
    for label, tempo, errors, key in summary:
        print(f'{label:<26} tempo ' + ' '.join(f'{c} {tempo[c]:>2}' for c in TEMPO_CLASSES) +
              f' ({errors}) | key ' + key)


if __name__ == '__main__':
    main()
