"""Four gentle music loops, composed by rule and rendered with synth.py.

Each loop is a whole number of bars; note tails that pass the end are wrapped to the start,
so the loop repeats without a seam."""
import math
import random

from synth import RATE, fade, lowpass, midi, mix, noise, normalise, pluck, secs, tone, highpass

MAJOR = [0, 2, 4, 5, 7, 9, 11]

# chord roots as scale degrees (0 = I); triads built on the scale
PROGRESSIONS = {
    "pop": [0, 4, 5, 3],        # I V vi IV
    "classic": [0, 3, 4, 0],    # I IV V I
    "sunny": [0, 5, 3, 4],      # I vi IV V
    "swing": [0, 1, 4, 0],      # I ii V I
}


def scale_note(key, degree, octave=0):
    o, d = divmod(degree, 7)
    return key + 12 * (o + octave) + MAJOR[d]


def triad(key, root_deg, octave=0):
    return [scale_note(key, root_deg + k, octave) for k in (0, 2, 4)]


# instruments: (midi note, duration seconds, velocity) -> buffer
def marimba(n, d, v):
    return tone(midi(n), min(d + 0.3, 0.9), amp=0.32 * v, attack=0.002, decay=0.18,
                harmonics=[(1, 1, None), (4.0, 0.3, 0.03), (10, 0.05, 0.01)])


def musicbox(n, d, v):
    return tone(midi(n), 1.1, amp=0.22 * v, attack=0.002, decay=0.35,
                harmonics=[(1, 1, None), (2, 0.3, 0.2), (3.01, 0.12, 0.08), (5.4, 0.05, 0.03)])


def harp(n, d, v):
    return pluck(midi(n), min(1.5, d + 0.6), amp=0.3 * v, damp=0.997, seed=n, bright=0.3)


def xylo(n, d, v):
    return tone(midi(n), 0.5, amp=0.28 * v, attack=0.001, decay=0.09,
                harmonics=[(1, 1, None), (3.0, 0.25, 0.02), (6.2, 0.1, 0.01)])


def flute(n, d, v):
    return lowpass(tone(midi(n), d * 0.95, shape="tri", amp=0.2 * v, attack=0.04, release=0.08,
                        vibrato=0.004, vib_rate=5), 2500)


def bass(n, d, v):
    return lowpass(tone(midi(n), min(d, 0.6), shape="tri", amp=0.4 * v, attack=0.005, decay=0.3,
                        release=0.05), 900)


def pad(notes, d, v):
    parts = [(0, tone(midi(n), d, shape="tri", amp=0.06 * v, attack=d * 0.3, release=d * 0.4,
                      vibrato=0.003, vib_rate=4 + k)) for k, n in enumerate(notes)]
    return lowpass(mix(parts), 1200)


def shaker(v, seed):
    return highpass(noise(0.05, amp=0.08 * v, seed=seed, attack=0.01, release=0.03), 5000)


def woodblock(v, hi=True):
    return tone(1200 if hi else 900, 0.06, amp=0.16 * v, attack=0.0005, decay=0.012)


def kick(v):
    return tone(120, 0.15, amp=0.35 * v, attack=0.001, decay=0.05, freq_end=55)


def melody(rnd, key, chords, bars, beats, octave, rhythm_choices):
    """A phrase of notes (start beat, length beats, midi) over the chords, mostly stepwise,
    landing on chord tones on strong beats."""
    notes = []
    deg = 2  # start on the third
    for bar in range(bars):
        chord_root = chords[bar % len(chords)]
        rhythm = rnd.choice(rhythm_choices)
        t = 0.0
        for length in rhythm:
            strong = abs(t - round(t)) < 1e-6 and int(round(t)) % 2 == 0
            if strong:
                targets = [chord_root + k for k in (0, 2, 4, 7)]
                deg = min(targets, key=lambda x: (abs(x - deg), rnd.random()))
            else:
                step = rnd.choice([-1, 1, -1, 1, -2, 2, 0])
                # stay in a singable range around the middle of the scale
                if deg >= 6:
                    step = -abs(step)
                elif deg <= 1:
                    step = abs(step)
                deg += step
            deg = max(-1, min(9, deg))
            if length > 0:
                notes.append((bar * beats + t, length, scale_note(key, deg, octave)))
            t += abs(length)
    # end the phrase on the root of its last chord, the nearest one
    if notes:
        s_, l_, n_ = notes[-1]
        root = chords[(bars - 1) % len(chords)]
        cands = [scale_note(key, root + 7 * o, octave) for o in (-1, 0, 1)]
        notes[-1] = (s_, l_, min(cands, key=lambda c: abs(c - n_)))
    return notes


def compose(spec):
    rnd = random.Random(spec["seed"])
    key = spec["key"]
    beats = 4
    bpm = spec["bpm"]
    beat = 60.0 / bpm
    bars = spec["bars"]
    chords = PROGRESSIONS[spec["progression"]]
    a = melody(rnd, key, chords, 4, beats, spec["mel_octave"], spec["rhythms"])
    a2 = melody(rnd, key, chords, 4, beats, spec["mel_octave"], spec["rhythms"])
    b = melody(rnd, key, [chords[(i + 2) % 4] for i in range(4)], 4, beats, spec["mel_octave"], spec["rhythms"])
    # A A' B A: the opening phrase comes back, which makes the tune easy to follow
    a2 = [x for x in a if x[0] < 2 * beats] + [x for x in a2 if x[0] >= 2 * beats]
    phrases = [a, a2, b, a]
    parts = []
    swing = spec.get("swing", 0.0)

    def at(bt):
        frac = bt - math.floor(bt)
        if swing and abs(frac - 0.5) < 1e-6:
            bt += swing
        return bt * beat

    lead = spec["lead"]
    for p, phrase in enumerate(phrases):
        for start, length, n in phrase:
            bt = p * 4 * beats + start
            vel = 1.0 if abs(start - round(start)) < 1e-6 else 0.8
            parts.append((at(bt), lead(n, length * beat, vel)))
    total_bars = 16
    for bar in range(total_bars):
        root = chords[bar % 4] if bar < 8 or bar >= 12 else chords[(bar + 2) % 4]
        ch = triad(key, root, -1)
        t0 = bar * beats
        parts.append((t0 * beat, pad(ch, beats * beat * 1.05, spec.get("pad", 1.0))))
        bn = scale_note(key, root, -2)
        for k, (off, rel) in enumerate(spec["bass_pattern"]):
            parts.append((at(t0 + off), bass(bn + rel, beat * 0.9, 1.0 if k == 0 else 0.8)))
        if spec.get("arp"):
            arp_inst = spec["arp"]
            tones_ = ch + [ch[0] + 12]
            for k in range(beats * 2):
                n = tones_[[0, 1, 2, 3, 2, 1, 2, 3][k]] + 12
                parts.append((at(t0 + k * 0.5), arp_inst(n, beat * 0.5, 0.45)))
        for k in range(beats):
            if spec.get("kick") and k in (0, 2):
                parts.append((at(t0 + k), kick(0.8)))
            if spec.get("shaker"):
                parts.append((at(t0 + k + 0.5), shaker(1.0, bar * 8 + k)))
            if spec.get("block"):
                parts.append((at(t0 + k), woodblock(0.7 if k % 2 else 1.0, hi=k % 2 == 1)))
    dur = total_bars * beats * beat
    out = mix(parts, dur=dur, wrap=True)
    return normalise(out, 0.8)


LOOPS = {
    # main menu: bright and bouncy
    "menu": dict(seed=7, key=60, bpm=120, bars=16, progression="pop", mel_octave=1, lead=marimba,
                 rhythms=[[1, 0.5, 0.5, 1, 1], [0.5, 0.5, 1, 0.5, 0.5, 1], [1, 1, 1, -1], [1.5, 0.5, 1, 1]],
                 bass_pattern=[(0, 0), (1.5, 7), (2, 12), (3, 7)], arp=None, shaker=True, kick=True),
    # intro promotion wall: calm music box
    "calm": dict(seed=11, key=65, bpm=92, bars=16, progression="classic", mel_octave=1, lead=musicbox,
                 rhythms=[[1, 1, 2], [2, 1, 1], [1, 1, 1, 1], [3, -1]],
                 bass_pattern=[(0, 0), (2, 7)], arp=harp, pad=1.4),
    # word machine: playful, mechanical, swung
    "machine": dict(seed=23, key=67, bpm=116, bars=16, progression="swing", mel_octave=0, lead=xylo,
                    rhythms=[[0.5, 0.5, 0.5, 0.5, 1, -1], [1, 0.5, 0.5, 1, 1], [0.5, 0.5, 1, 0.5, 0.5, 1]],
                    bass_pattern=[(0, 0), (1, 7), (2, 12), (3, 7)], block=True, swing=0.12),
    # gears: flowing arpeggios with a tick-tock
    "gears": dict(seed=31, key=62, bpm=104, bars=16, progression="sunny", mel_octave=1, lead=flute,
                  rhythms=[[2, 1, 1], [1, 1, 2], [1.5, 0.5, 2], [4]],
                  bass_pattern=[(0, 0), (2, 7), (3.5, 5)], arp=marimba, block=True),
}


def render(name):
    return compose(LOOPS[name])
