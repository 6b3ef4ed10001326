#!/usr/bin/env python3
"""Makes the app's sounds in assets/snd/ from tools/sounds/manifest.tsv.

Manifest columns: file (relative to assets/snd/), kind, text or recipe.
Kinds:
  word1   a word in the higher voice (cmu_us_slt: festival HTS or flite)
  word2   a word in the lower voice (flite, cmu_us_rms)
          A word is said in the take that takes.tsv names (see takes.py and choose-takes),
          at its own pace, with silence around it.
  voice   a line in the narrator's voice (the higher voice)
  voice2  a line in the second voice (the lower voice)
  effect  a function of effects.py, with optional arguments and "gain=DB" (level shift)
  music   a loop of music.py
Every sound is mono, 22.05 kHz MP3: voice at 48 kbit/s, effects at 56, music at 64.

Usage: make.py [--all] [--jobs N] [PREFIX...]
  Without --all only missing files are made; PREFIX limits the run to files starting with it.
Needs: festival festvox-us-slt-hts flite sox lame python3 (tools/install-deps --assets).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SND = os.path.join(ROOT, "assets", "snd")
sys.path.insert(0, HERE)

# Voice settings, chosen by measuring single words (see tools/sounds/README.md).
HIGH_LINE_RATE = "0.92"  # HTS engine speech rate for lines (below 1 is slower)
LOW_LINE_STRETCH = "1.05"  # flite duration_stretch for lines
DEFAULT_TAKE = {"word1": "hts 1.0 keep", "word2": "rms 1.0 keep"}
# How a take is finished: (keep the voice's own lead-in and tail-out, sox effects).
# keep: as said; trim: cut at the silence threshold; bright: consonants lifted 4 dB; warm:
# treble down, body up; down, low: played 4 % or 8 % slower as a tape, the pitch dropping with
# the pace (a recogniser hears the high voice better a little lower); up: 4 % faster, higher.
FINISHES = {
    "keep": (True, ()), "trim": (False, ()), "bright": (True, ("treble", "4", "3000")),
    "warm": (True, ("treble", "-4", "3000", "bass", "3", "200")),
    "down": (True, ("speed", "0.96")), "low": (True, ("speed", "0.92")),
    "up": (True, ("speed", "1.04")),
}
WORD_LEAD = 0.05         # seconds of silence before a word's own lead-in
WORD_TAIL = 0.2          # and after its tail-out
WORD_RMS_DB = -17.0      # every word is brought to this RMS level
LINE_RMS_DB = -18.0
EFFECT_RMS_DB = -18.0    # an effect's "gain=DB" in the manifest shifts it from this level
MUSIC_RMS_DB = -20.0     # music plays under the voices
PEAK_DB = -1.0


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, **kw)


def festival_wav(text, out, rate):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(text + "\n")
        name = f.name
    try:
        run(["text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)", "-eval",
             f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {rate}))))',
             name, "-o", out])
    finally:
        os.unlink(name)


def flite_wav(text, out, stretch):
    run(["flite", "-voice", "rms", "--setf", f"duration_stretch={stretch}", "-t", text, "-o", out])


def stats(path):
    r = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True)
    vals = {}
    for line in r.stderr.splitlines():
        m = re.match(r"(RMS lev dB|Pk lev dB|Length s)\s+(-?[\d.]+|-inf)", line)
        if m:
            vals[m.group(1)] = float(m.group(2)) if m.group(2) != "-inf" else -99.0
    return vals


def finish_speech(raw, out_mp3, rms_db, tmp, lead=0.03, tail=0.06, keep_edges=False,
                  colour=()):
    """Mono 22.05 kHz, rumble cut, silence trimmed at both ends, one loudness, lead and tail
    seconds of silence, MP3. The level is measured on the trimmed speech with 0.03 s before
    and 0.06 s after it, whatever the silence, so words and lines match in loudness.
    keep_edges keeps the voice's own quiet lead-in and tail-out instead of trimming them, and
    adds the silence to them: a recogniser (and a listener) hears a word cut hard at the
    silence threshold worse than one that fades in and out of its room tone.
    colour: sox effects run before the level is set (FINISHES).
    sox runs without dither (-D), so the same text always makes the same file."""
    a = os.path.join(tmp, "a.wav")
    b = os.path.join(tmp, "b.wav")
    t = os.path.join(tmp, "t.wav")
    run(["sox", "-D", raw, "-r", "22050", "-c", "1", "-b", "16", a, "highpass", "70"]
        + list(colour) + ["norm", "-3"])
    run(["sox", "-D", a, t, "silence", "1", "0.01", "-50d", "reverse", "silence", "1", "0.005",
         "-58d", "reverse", "pad", "0.03", "0.06"])
    s = stats(t)
    # Bring the RMS to the target; sox's limiter holds a short plosive peak under 0 dB,
    # and the last gain step puts the peaks under PEAK_DB.
    g = min(rms_db - PEAK_DB - s["RMS lev dB"], 7 - s["Pk lev dB"])
    if keep_edges:
        pad = [f"{lead:.3f}", f"{tail:.3f}"]
    else:
        a = t
        pad = [f"{lead - 0.03:.3f}", f"{tail - 0.06:.3f}"]
    run(["sox", "-D", a, b, "gain", "-l", f"{g:.2f}", "gain", f"{PEAK_DB}",
         "fade", "t", "0.005", "0", "0.02", "pad"] + pad)
    encode(b, out_mp3, 48)


def say_word(take, text, out_mp3, tmp):
    """A word recording in one take, "ENGINE RATE FINISH" (see takes.py)."""
    import takes
    engine, rate, finish = take.split()
    raw = os.path.join(tmp, "take.wav")
    takes.synth([(engine, rate, text, raw)], 1)
    finish_speech(raw, out_mp3, WORD_RMS_DB, tmp, WORD_LEAD, WORD_TAIL, *FINISHES[finish])


def encode(wav, out_mp3, kbps):
    os.makedirs(os.path.dirname(out_mp3), exist_ok=True)
    run(["lame", "--quiet", "--noreplaygain", "-m", "m", "--resample", "22.05", "-b", str(kbps),
         wav, out_mp3])


def build(row):
    file, kind, text = row
    out = os.path.join(SND, file)
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        if kind in ("word1", "word2"):
            take, text = TAKES.get(file, (DEFAULT_TAKE[kind], text))
            say_word(take, text, out, tmp)
        elif kind == "voice":
            festival_wav(text, raw, HIGH_LINE_RATE)
            finish_speech(raw, out, LINE_RMS_DB, tmp)
        elif kind == "voice2":
            flite_wav(text, raw, LOW_LINE_STRETCH)
            finish_speech(raw, out, LINE_RMS_DB, tmp)
        elif kind in ("effect", "music"):
            import synth
            words = text.split()
            level = [float(w[5:]) for w in words if w.startswith("gain=")]
            args = [w for w in words[1:] if not w.startswith("gain=")]
            if kind == "effect":
                import effects
                buf = effects.EFFECTS[words[0]](*args)
                kbps = 56
                target = EFFECT_RMS_DB
            else:
                import music
                buf = music.render(words[0])
                kbps = 64
                target = MUSIC_RMS_DB
            buf = at_level(buf, target + (level[0] if level else 0.0))
            synth.write_wav(raw, buf)
            encode(raw, out, kbps)
        else:
            raise ValueError(f"{file}: unknown kind {kind}")
    return file


def at_level(buf, rms_db):
    """Scales a buffer to an RMS level in dBFS, its peaks kept under PEAK_DB."""
    import math
    rms = math.sqrt(sum(x * x for x in buf) / max(1, len(buf)))
    peak = max((abs(x) for x in buf), default=0.0)
    if rms == 0 or peak == 0:
        return buf
    g = min(10 ** (rms_db / 20) / rms, 10 ** (PEAK_DB / 20) / peak)
    return [x * g for x in buf]


TAKES_FILE = os.path.join(HERE, "takes.tsv")


def read_takes():
    """file -> (take, text): the take of each word recording, chosen by choose-takes."""
    out = {}
    if os.path.exists(TAKES_FILE):
        with open(TAKES_FILE, encoding="utf-8") as f:
            for n, line in enumerate(f):
                parts = line.rstrip("\n").split("\t")
                if n and len(parts) == 3:
                    out[parts[0]] = (parts[1], parts[2])
    return out


def write_takes(chosen):
    with open(TAKES_FILE, "w", encoding="utf-8") as f:
        f.write("file\ttake\ttext\n")
        for file in sorted(chosen):
            f.write(f"{file}\t{chosen[file][0]}\t{chosen[file][1]}\n")


TAKES = read_takes()


def read_manifest():
    rows = []
    with open(os.path.join(HERE, "manifest.tsv"), encoding="utf-8") as f:
        for n, line in enumerate(f):
            line = line.rstrip("\n")
            if n == 0 or not line or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) != 3:
                sys.exit(f"manifest line {n + 1}: expected 3 columns")
            rows.append(tuple(parts))
    return rows


def word_rows():
    """(file, kind, word) of every word recording; the word is read from the file name."""
    rows = []
    for file, kind, _ in read_manifest():
        if kind in ("word1", "word2"):
            rows.append((file, kind, os.path.basename(file)[5:-4]))
    return rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--all", action="store_true", help="remake files that exist too")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("prefix", nargs="*")
    args = ap.parse_args()
    for tool in ("sox", "lame", "flite", "text2wave"):
        if not shutil.which(tool):
            sys.exit(f"missing {tool}: run tools/install-deps --assets")
    rows = [r for r in read_manifest() if not args.prefix or any(r[0].startswith(p) for p in args.prefix)]
    if not args.all:
        rows = [r for r in rows if not os.path.exists(os.path.join(SND, r[0]))]
    # music first: the loops take longest
    rows.sort(key=lambda r: r[1] != "music")
    with ProcessPoolExecutor(args.jobs) as ex:
        for i, name in enumerate(ex.map(build, rows)):
            if (i + 1) % 50 == 0 or i + 1 == len(rows):
                print(f"{i + 1}/{len(rows)} {name}", flush=True)


if __name__ == "__main__":
    main()
