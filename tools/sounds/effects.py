"""The app's sound effects, each a function that returns a buffer (see synth.py).

The manifest names an effect by its function name; gentle and cheerful, nothing harsh."""
import math
import random

from synth import (RATE, bandpass, echo, envelope, fade, gain, highpass, lowpass, midi, mix,
                   noise, normalise, pluck, secs, silence, tone)

BELL = [(1.0, 1.0, None), (2.0, 0.35, 0.25), (3.01, 0.15, 0.12), (4.2, 0.08, 0.06)]
MARIMBA = [(1.0, 1.0, None), (4.0, 0.25, 0.03), (10.0, 0.05, 0.01)]


def bell(freq, dur=0.6, amp=0.4, decay=0.25):
    return tone(freq, dur, amp=amp, attack=0.002, decay=decay, harmonics=BELL)


def click():
    """Button: a soft, round pop."""
    body = tone(900, 0.07, amp=0.6, attack=0.001, decay=0.018, freq_end=420)
    tick = lowpass(noise(0.012, amp=0.25, seed=2, attack=0.0005, release=0.008), 3000)
    return normalise(mix([(0, body), (0, tick)]), 0.8)


def pop_bright():
    """A brighter pop for tiles."""
    a = tone(1300, 0.08, amp=0.5, attack=0.001, decay=0.02, freq_end=700)
    b = tone(1950, 0.06, amp=0.25, attack=0.001, decay=0.015)
    return normalise(mix([(0, a), (0.01, b)]), 0.8)


def wrong():
    """Wrong answer: a friendly low 'uh-oh' on two soft tones, no buzz."""
    t1 = tone(392, 0.22, shape="tri", amp=0.5, attack=0.01, release=0.06, vibrato=0.01)
    t2 = tone(311, 0.38, shape="tri", amp=0.5, attack=0.01, release=0.15, freq_end=294,
              vibrato=0.015, vib_rate=7)
    return normalise(lowpass(mix([(0, t1), (0.2, t2)]), 2500), 0.4)


def pickup():
    """Drag starts: a little rising blip."""
    return normalise(tone(420, 0.09, amp=0.5, attack=0.003, release=0.03, freq_end=950), 0.7)


def whoosh(dur=0.45, lo=300, hi=2500, rising=True, seed=5, amp=0.9):
    """Air moving past: band-limited noise swelling in the middle, its band sweeping."""
    n = noise(dur, amp=1.0, seed=seed, attack=0.001, release=0.001)
    a, b = (lo, hi) if rising else (hi, lo)
    n = bandpass(n, a * 0.5, a * 1.5, b * 0.5, b * 1.5)
    n = envelope(n, [(0, 0), (dur * 0.45, 1), (dur, 0)])
    return normalise(n, amp)


def curtain():
    return whoosh(0.5, 250, 1800, rising=False, seed=11)


def slide():
    return whoosh(0.35, 400, 2200, rising=True, seed=12, amp=0.8)


def avatar_slide():
    return whoosh(0.3, 600, 2600, rising=False, seed=13, amp=0.8)


def page_flip():
    """A paper flick."""
    n = bandpass(noise(0.14, amp=1, seed=21, attack=0.002, release=0.02), 1500, 6000)
    n = envelope(n, [(0, 0), (0.02, 1), (0.14, 0)])
    return normalise(mix([(0, n), (0.08, gain(click(), 0.3))]), 0.7)


def zip_pull():
    """Slider pulled: a short row of quick ticks rising in pitch."""
    parts = []
    for k in range(7):
        f = 900 + 160 * k
        parts.append((k * 0.025, tone(f, 0.03, amp=0.35, attack=0.001, decay=0.008)))
    parts.append((0.18, tone(1500, 0.08, amp=0.35, attack=0.001, decay=0.03)))
    return normalise(mix(parts), 0.75)


def applause(dur=2.8, seed=31):
    """Many hands clapping, swelling and fading, with a couple of happy whistles."""
    rnd = random.Random(seed)
    parts = []
    t = 0.0
    while t < dur:
        level = math.sin(math.pi * min(1.0, t / dur)) ** 0.6
        c = bandpass(noise(0.03, amp=1, seed=rnd.randint(0, 10 ** 6), attack=0.0005,
                           release=0.002, decay=0.006), rnd.uniform(700, 1200), rnd.uniform(2500, 5000))
        parts.append((t, c, (0.35 + 0.65 * rnd.random()) * level))
        t += rnd.uniform(0.004, 0.018)
    claps = mix(parts, dur=dur + 0.05)
    w1 = tone(1800, 0.35, amp=0.12, attack=0.02, release=0.1, freq_end=2600, vibrato=0.01)
    w2 = tone(2000, 0.3, amp=0.1, attack=0.02, release=0.1, freq_end=2900)
    return normalise(fade(mix([(0, claps), (0.5, w1), (1.4, w2)]), 0.02, 0.4), 0.85)


def spider():
    """A little critter dropping on its thread and bouncing: a slide whistle down, then boings."""
    drop = tone(1400, 0.55, shape="sine", amp=0.4, attack=0.01, release=0.05, freq_end=350,
                vibrato=0.008)
    b1 = tone(300, 0.25, amp=0.45, attack=0.002, decay=0.09, freq_end=420, vibrato=0.05, vib_rate=18)
    b2 = tone(360, 0.2, amp=0.35, attack=0.002, decay=0.07, freq_end=480, vibrato=0.05, vib_rate=18)
    return normalise(mix([(0, drop), (0.55, b1), (0.8, b2)]), 0.8)


def lids_up():
    """Lids lifting: a soft metal clink rising in three steps, with a puff of air."""
    parts = [(0.0, whoosh(0.4, 300, 1500, True, seed=41, amp=0.25))]
    for k, n in enumerate([72, 76, 79, 84]):
        parts.append((0.05 + 0.08 * k, bell(midi(n), 0.5, amp=0.3, decay=0.15)))
    return normalise(mix(parts), 0.8)


def music_box():
    """Notes: a little music-box tune."""
    notes = [(0, 79), (0.15, 83), (0.3, 86), (0.45, 91), (0.6, 88), (0.75, 91)]
    parts = [(t, bell(midi(n), 0.7, amp=0.35, decay=0.3)) for t, n in notes]
    return normalise(mix(parts), 0.8)


def lever():
    """A lever: a short creak, then a clunk."""
    creak = tone(140, 0.35, shape="saw", amp=0.3, attack=0.02, release=0.05, freq_end=210,
                 vibrato=0.06, vib_rate=23)
    creak = lowpass(creak, 1400)
    clunk = tone(110, 0.18, amp=0.8, attack=0.001, decay=0.05, freq_end=70)
    knock = lowpass(noise(0.05, amp=0.5, seed=51, attack=0.001, decay=0.01), 1200)
    return normalise(mix([(0, creak), (0.35, clunk), (0.35, knock)]), 0.8)


def diodes():
    """Little lights blinking: soft bleeps."""
    rnd = random.Random(61)
    parts = []
    for k in range(8):
        f = rnd.choice([880, 988, 1175, 1319, 1568])
        parts.append((k * 0.09, lowpass(tone(f, 0.06, shape="square", amp=0.2, attack=0.002,
                                                 release=0.01), 3000)))
    return normalise(mix(parts), 0.7)


def beacon():
    """A beacon turning: two soft 'woo' sweeps, round and friendly."""
    parts = []
    for k in range(2):
        parts.append((k * 0.5, tone(520, 0.45, amp=0.4, attack=0.05, release=0.15, freq_end=700,
                                    glide="lin", harmonics=[(1, 1, None), (2, 0.2, None)])))
    return normalise(mix(parts), 0.75)


def spark():
    """A spark: a bright zap and a few crackles."""
    rnd = random.Random(71)
    zap = tone(2400, 0.12, amp=0.3, attack=0.001, decay=0.04, freq_end=900)
    parts = [(0, zap)]
    for _ in range(14):
        c = highpass(noise(0.006, amp=rnd.uniform(0.2, 0.6), seed=rnd.randint(0, 999),
                           attack=0.0005, release=0.003), 2500)
        parts.append((rnd.uniform(0.02, 0.5), c))
    return normalise(mix(parts), 0.75)


def accordion():
    """An accordion squeeze: a warm major chord that swells in and out."""
    parts = []
    for k, n in enumerate([60, 64, 67, 72]):
        v = tone(midi(n), 1.2, shape="saw", amp=0.18, attack=0.25, release=0.4,
                 vibrato=0.004, vib_rate=5.5 + 0.3 * k)
        parts.append((0, lowpass(v, 1800)))
    chord = mix(parts)
    # bellows tremolo
    chord = [x * (0.8 + 0.2 * math.sin(2 * math.pi * 6 * i / RATE)) for i, x in enumerate(chord)]
    return normalise(chord, 0.75)


def furnace():
    """A furnace: a warm rumble and a puff of flame."""
    rumble = lowpass(noise(1.4, amp=1, seed=81, attack=0.3, release=0.5), 180)
    flame = whoosh(0.8, 200, 900, True, seed=82, amp=0.4)
    return normalise(mix([(0, rumble), (0.3, flame)]), 0.7)


def smoke():
    """Smoke puffs: three soft 'pff's."""
    parts = []
    for k in range(3):
        p = bandpass(noise(0.22, amp=1, seed=91 + k, attack=0.01, release=0.05, decay=0.08), 200, 1500)
        parts.append((k * 0.28, p, 1 - 0.2 * k))
    return normalise(mix(parts), 0.7)


def heartbeat():
    """A happy heart: ba-dum."""
    a = tone(80, 0.16, amp=0.9, attack=0.003, decay=0.05, freq_end=55)
    b = tone(70, 0.2, amp=0.7, attack=0.003, decay=0.06, freq_end=48)
    return normalise(lowpass(mix([(0, a), (0.2, b)]), 600), 0.8)


def machine_clank():
    """A friendly machine: clink-clank and a puff."""
    parts = [(0, bell(620, 0.35, amp=0.35, decay=0.08)),
             (0.15, bell(470, 0.35, amp=0.35, decay=0.08)),
             (0.32, whoosh(0.3, 300, 1200, False, seed=101, amp=0.3))]
    return normalise(mix(parts), 0.75)


def boing(f=260, dur=0.5):
    return normalise(tone(f, dur, amp=0.5, attack=0.002, decay=dur / 3, freq_end=f * 1.6,
                          vibrato=0.06, vib_rate=16), 0.75)


def boing_low():
    return boing(200, 0.55)


def boing_high():
    return boing(330, 0.45)


def bubble_pop():
    return normalise(mix([(0, tone(500, 0.08, amp=0.5, attack=0.002, decay=0.03, freq_end=1400)),
                          (0.09, tone(800, 0.07, amp=0.35, attack=0.002, decay=0.025, freq_end=1800))]), 0.75)


def slide_whistle_up():
    return normalise(tone(500, 0.6, amp=0.4, attack=0.03, release=0.1, freq_end=1500, vibrato=0.01), 0.7)


def gear_ok(variant=1):
    """Gear clicks into place: two ratchet clicks and a bright ding."""
    base = 1.0 if int(variant) == 1 else 1.19
    parts = [(0, click()), (0.07, click()),
             (0.12, bell(midi(84) * base, 0.8, amp=0.4, decay=0.3)),
             (0.12, bell(midi(91) * base, 0.8, amp=0.2, decay=0.3))]
    return normalise(mix(parts), 0.8)


def gear_grab(variant=1):
    """Picking up a gear: a short wooden clack."""
    f = 700 if int(variant) == 1 else 820
    wood = tone(f, 0.08, amp=0.6, attack=0.001, decay=0.015, harmonics=[(1, 1, None), (2.7, 0.4, 0.01)])
    return normalise(wood, 0.7)


def ratchet(dur=1.8, rate=20):
    """A turning gear: cricket-like ratchet clicks, slowing gently at the end."""
    parts = []
    t = 0.0
    k = 0
    while t < dur - 0.05:
        f = 1900 if k % 2 else 1600
        parts.append((t, tone(f, 0.02, amp=0.35, attack=0.0005, decay=0.004)))
        t += 1.0 / rate * (1 + 0.5 * max(0.0, t - dur * 0.7))
        k += 1
    return normalise(mix(parts, dur=dur), 0.65)


def gears_win():
    """All gears turning: a whirr of clicks speeding up, a rising arpeggio and bells."""
    parts = []
    t = 0.0
    step = 0.08
    while t < 1.6:
        parts.append((t, tone(1700, 0.02, amp=0.2, attack=0.0005, decay=0.004)))
        t += step
        step = max(0.025, step * 0.93)
    for k, n in enumerate([60, 64, 67, 72, 76, 79, 84]):
        parts.append((0.3 + 0.12 * k, bell(midi(n), 0.8, amp=0.3, decay=0.25)))
    parts.append((1.2, bell(midi(84), 1.4, amp=0.35, decay=0.5)))
    parts.append((1.2, bell(midi(88), 1.4, amp=0.25, decay=0.5)))
    parts.append((1.2, bell(midi(91), 1.4, amp=0.25, decay=0.5)))
    return normalise(mix(parts), 0.8)


def sparkle_splash():
    """Logo splash: a rising whoosh with a sprinkle of glitter."""
    rnd = random.Random(111)
    parts = [(0, whoosh(0.6, 300, 3000, True, seed=112, amp=0.5))]
    for k in range(10):
        parts.append((0.3 + k * 0.04, bell(rnd.choice([2093, 2349, 2637, 3136, 3520]), 0.4,
                                           amp=0.15, decay=0.1)))
    return normalise(mix(parts), 0.8)


def birds(dur=2.4):
    """Birds in the morning: a few quick chirps and a trill."""
    rnd = random.Random(121)
    parts = []
    t = 0.0
    while t < dur - 0.3:
        kind = rnd.random()
        if kind < 0.6:
            f = rnd.uniform(2800, 4200)
            parts.append((t, tone(f, 0.07, amp=0.25, attack=0.005, release=0.02, freq_end=f * rnd.uniform(1.2, 1.5))))
            t += rnd.uniform(0.08, 0.14)
        else:
            for j in range(5):
                f = rnd.uniform(3200, 3800)
                parts.append((t + j * 0.04, tone(f, 0.03, amp=0.2, attack=0.003, release=0.01, freq_end=f * 0.8)))
            t += rnd.uniform(0.3, 0.5)
    return normalise(fade(mix(parts), 0.01, 0.2), 0.6)


def letters_and_claps():
    """The title's letters drop one by one (six rising plinks) while the monkey claps along."""
    parts = []
    for k, n in enumerate([72, 74, 76, 79, 81, 84]):
        parts.append((0.05 + k * 0.11, bell(midi(n), 0.5, amp=0.35, decay=0.14)))
    rnd = random.Random(141)
    for t in (0.0, 0.33, 0.66, 1.0):
        for j in range(3):
            c = bandpass(noise(0.03, amp=1, seed=rnd.randint(0, 999), attack=0.0005, release=0.002, decay=0.006),
                         900, 3500)
            parts.append((t + j * 0.006, c, 0.5))
    return normalise(mix(parts), 0.8)


def conveyor(dur=3.2):
    """The menu's belt: a soft hum with a gentle clack on every beat; plays over and over."""
    hum = tone(110, dur, shape="tri", amp=0.08, attack=0.2, release=0.2,
               harmonics=[(1, 1, None), (2, 0.3, None)])
    parts = [(0, lowpass(hum, 500))]
    for k in range(8):
        t = k * dur / 8
        parts.append((t + 0.02, lowpass(noise(0.04, amp=0.18, seed=131 + k % 2, attack=0.001, decay=0.01), 1500)))
        parts.append((t + 0.02, tone(300 if k % 2 else 260, 0.05, amp=0.12, attack=0.001, decay=0.012)))
    return fade(mix(parts, dur=dur), 0.05, 0.05)


EFFECTS = {name: fn for name, fn in globals().items() if callable(fn) and not name.startswith("_")
           and fn.__module__ == __name__ and name not in ("bell",)}
