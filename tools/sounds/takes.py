"""Takes of a word: one voice engine at one rate, finished one way.

A take is written "ENGINE RATE FINISH" in takes.tsv, next to the spelling the voice was given:
  hts R      festival cmu_us_slt_arctic_hts, HTS engine speech rate R (1 is the voice's own pace,
             below 1 slower)
  slt R      flite cmu_us_slt (the same speaker through another engine), duration_stretch R
             (above 1 slower)
  rms R      flite cmu_us_rms, duration_stretch R
  FINISH     how the take is finished: make.FINISHES
Festival starts once per batch of takes, since loading the voice costs more than a word."""
import os
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor


def _scheme_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _festival_batch(jobs):
    """jobs: (text, rate, out wav). One festival process says them all."""
    lines = ["(voice_cmu_us_slt_arctic_hts)", "(define base_params hts_engine_params)",
             "(define (take text rate file)",
             '  (set! hts_engine_params (cons (list "-r" rate) base_params))',
             "  (utt.save.wave (utt.synth (eval (list 'Utterance 'Text text))) file 'riff))"]
    for text, rate, out in jobs:
        lines.append(f"(take {_scheme_string(text)} {float(rate)} {_scheme_string(out)})")
    with tempfile.NamedTemporaryFile("w", suffix=".scm", delete=False) as f:
        f.write("\n".join(lines) + "\n")
        name = f.name
    try:
        subprocess.run(["festival", "-b", name], check=True, capture_output=True)
    finally:
        os.unlink(name)


def _flite(voice, text, stretch, out):
    subprocess.run(["flite", "-voice", voice, "--setf", f"duration_stretch={stretch}", "-t", text,
                    "-o", out], check=True, capture_output=True)


def synth(jobs, procs=4):
    """jobs: (engine, rate, text, out wav). Runs at most procs processes at once."""
    hts = [(t, r, o) for e, r, t, o in jobs if e == "hts"]
    other = [j for j in jobs if j[0] != "hts"]
    for e, _, _, _ in other:
        if e not in ("slt", "rms"):
            raise ValueError(f"unknown engine {e}")
    chunks = [hts[i::procs] for i in range(procs) if hts[i::procs]]
    with ThreadPoolExecutor(procs) as ex:
        futures = [ex.submit(_festival_batch, c) for c in chunks]
        futures += [ex.submit(_flite, e, t, r, o) for e, r, t, o in other]
        for fu in futures:
            fu.result()
