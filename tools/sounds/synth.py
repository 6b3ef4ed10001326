"""A small sound synthesiser in plain Python: tones, noise, filters, envelopes, mixing, WAV output.

Buffers are lists of floats in -1..1 at RATE samples a second. Randomness is seeded per sound,
so every run makes the same files.
"""
import array
import math
import random
import wave

RATE = 22050
TAU = 2 * math.pi


def secs(n):
    return int(round(n * RATE))


def silence(dur):
    return [0.0] * secs(dur)


def _osc(shape, phase):
    p = phase % 1.0
    if shape == "sine":
        return math.sin(TAU * p)
    if shape == "tri":
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    if shape == "square":
        return 1.0 if p < 0.5 else -1.0
    if shape == "saw":
        return 2 * p - 1
    raise ValueError(shape)


def tone(freq, dur, shape="sine", amp=0.5, attack=0.005, release=0.05, decay=None,
         freq_end=None, glide="exp", vibrato=0.0, vib_rate=6.0, harmonics=None):
    """One note. decay: time constant of an exponential fade (None keeps the level);
    freq_end: glide to this frequency; harmonics: list of (multiple, level, decay) partials."""
    n = secs(dur)
    out = [0.0] * n
    partials = harmonics or [(1.0, 1.0, None)]
    a_n = max(1, secs(attack))
    r_n = max(1, secs(release))
    phases = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        if freq_end is None:
            f = freq
        elif glide == "exp":
            f = freq * (freq_end / freq) ** (i / n)
        else:
            f = freq + (freq_end - freq) * i / n
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * vib_rate * t)
        s = 0.0
        for k, (mult, lvl, pdec) in enumerate(partials):
            phases[k] += f * mult / RATE
            g = lvl if pdec is None else lvl * math.exp(-t / pdec)
            s += g * _osc(shape if k == 0 else "sine", phases[k])
        env = 1.0
        if i < a_n:
            env = i / a_n
        if decay is not None:
            env *= math.exp(-t / decay)
        if i > n - r_n:
            env *= (n - i) / r_n
        out[i] = amp * env * s
    return out


def noise(dur, amp=0.5, seed=1, attack=0.005, release=0.05, decay=None):
    rnd = random.Random(seed)
    n = secs(dur)
    a_n = max(1, secs(attack))
    r_n = max(1, secs(release))
    out = [0.0] * n
    for i in range(n):
        env = 1.0
        if i < a_n:
            env = i / a_n
        if decay is not None:
            env *= math.exp(-(i / RATE) / decay)
        if i > n - r_n:
            env *= (n - i) / r_n
        out[i] = amp * env * (rnd.random() * 2 - 1)
    return out


def lowpass(buf, cutoff, cutoff_end=None):
    """One-pole low-pass; the cutoff may sweep (exponentially) to cutoff_end."""
    out = [0.0] * len(buf)
    y = 0.0
    n = max(1, len(buf))
    for i, x in enumerate(buf):
        c = cutoff if cutoff_end is None else cutoff * (cutoff_end / cutoff) ** (i / n)
        a = 1 - math.exp(-TAU * c / RATE)
        y += a * (x - y)
        out[i] = y
    return out


def highpass(buf, cutoff):
    low = lowpass(buf, cutoff)
    return [x - l for x, l in zip(buf, low)]


def bandpass(buf, lo, hi, lo_end=None, hi_end=None):
    return lowpass(highpass_sweep(buf, lo, lo_end), hi, hi_end)


def highpass_sweep(buf, cutoff, cutoff_end=None):
    low = lowpass(buf, cutoff, cutoff_end)
    return [x - l for x, l in zip(buf, low)]


def envelope(buf, points):
    """Multiplies by a piecewise-linear envelope given as (time, level) points."""
    out = list(buf)
    pts = [(secs(t), v) for t, v in points]
    for i in range(len(out)):
        if i <= pts[0][0]:
            g = pts[0][1]
        elif i >= pts[-1][0]:
            g = pts[-1][1]
        else:
            for (t0, v0), (t1, v1) in zip(pts, pts[1:]):
                if t0 <= i <= t1:
                    g = v0 + (v1 - v0) * (i - t0) / max(1, t1 - t0)
                    break
        out[i] *= g
    return out


def mix(parts, dur=None, wrap=False):
    """parts: list of (start seconds, buffer[, gain]). wrap: tails past the end continue at the
    start, so the result loops without a seam."""
    end = max(secs(p[0]) + len(p[1]) for p in parts) if dur is None else secs(dur)
    out = [0.0] * end
    for p in parts:
        start, buf = secs(p[0]), p[1]
        g = p[2] if len(p) > 2 else 1.0
        for i, x in enumerate(buf):
            j = start + i
            if j >= end:
                if not wrap:
                    break
                j %= end
            out[j] += g * x
    return out


def gain(buf, g):
    return [x * g for x in buf]


def normalise(buf, peak=0.89):
    m = max((abs(x) for x in buf), default=0.0)
    return list(buf) if m == 0 else [x * peak / m for x in buf]


def fade(buf, fin=0.005, fout=0.02):
    out = list(buf)
    a, b = secs(fin), secs(fout)
    for i in range(min(a, len(out))):
        out[i] *= i / a
    for i in range(min(b, len(out))):
        out[-1 - i] *= i / b
    return out


def echo(buf, delay=0.12, fb=0.3, times=3):
    d = secs(delay)
    out = list(buf) + [0.0] * (d * times)
    for k in range(1, times + 1):
        g = fb ** k
        for i, x in enumerate(buf):
            out[i + d * k] += g * x
    return out


def pluck(freq, dur, amp=0.5, damp=0.996, seed=3, bright=0.5):
    """Karplus-Strong plucked string."""
    rnd = random.Random(seed)
    period = max(2, int(RATE / freq))
    ring = [rnd.random() * 2 - 1 for _ in range(period)]
    # soften the excitation for a rounder tone
    for _ in range(int((1 - bright) * 4)):
        ring = [(ring[i] + ring[i - 1]) * 0.5 for i in range(period)]
    n = secs(dur)
    out = [0.0] * n
    idx = 0
    for i in range(n):
        a = ring[idx]
        b = ring[(idx + 1) % period]
        ring[idx] = damp * 0.5 * (a + b)
        out[i] = amp * a
        idx = (idx + 1) % period
    return fade(out, 0.001, 0.03)


def write_wav(path, buf):
    data = array.array("h", (int(max(-1.0, min(1.0, x)) * 32767) for x in buf))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)
