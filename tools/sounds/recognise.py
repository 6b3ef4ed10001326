"""Hears word recordings with pocketsphinx, restricted to the words of the game's list.

Every recording is decoded and resampled to 16 kHz by sox without dither (-D), and the
recogniser runs without dither too, so the same files always give the same words.
Needs: pocketsphinx pocketsphinx-en-us sox libsox-fmt-mp3 (tools/install-deps --assets)."""
import os
import re
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

MODEL = "/usr/share/pocketsphinx/model/en-us"
DICT = os.path.join(MODEL, "cmudict-en-us.dict")

# Words that sound alike: hearing one for another counts as right.
HOMOPHONES = [
    {"to", "two", "too"}, {"for", "four"}, {"i", "eye"}, {"ate", "eight"}, {"no", "know"},
    {"there", "their"}, {"by", "buy"}, {"right", "write"}, {"would", "wood"},
]
# Pronunciations left out of the recogniser's dictionary: a word said alone is meant in its
# full form ("a" as "ay", "to" as "too"), "read" as "reed" (said "red" it is another word of
# the list) and "live" as "liv". Weak forms that would make two words of the list one go too.
DROP = {
    "a": {"AH"}, "read": {"R EH D"}, "live": {"L AY V"}, "to": {"T IH", "T AH"},
    "for": {"F ER", "F R ER"}, "our": {"AA R"}, "are": {"ER"}, "or": {"ER"},
    "us": {"Y UW EH S"}, "am": {"EY EH M"}, "into": {"IH N T AH"},
}

# Copies of a recording that a kept take must also be heard right in.
VARIANTS = {
    "plain": [],
    "louder": ["gain", "-l", "3"],
    "softer": ["gain", "-6"],
    "lead": ["pad", "0.25", "0"],
}


def same_word(word, heard):
    if heard == word:
        return True
    return any(word in h and heard in h for h in HOMOPHONES)


def _write_model(words, tmp):
    """A dictionary of the list's words only and a grammar of one word (or "santa claus")."""
    needed = {p for w in words for p in w.split()}
    lines = []
    with open(DICT, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            base = re.sub(r"\(\d+\)$", "", parts[0])
            pron = " ".join(parts[1:])
            if base in needed and pron not in DROP.get(base, ()):
                lines.append(f"{base} {pron}")
    dict_path = os.path.join(tmp, "words.dict")
    with open(dict_path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    gram_path = os.path.join(tmp, "words.gram")
    with open(gram_path, "w", encoding="utf-8") as f:
        f.write("#JSGF V1.0;\ngrammar words;\npublic <word> = " + " | ".join(sorted(words)) + ";\n")
    return dict_path, gram_path


def _to_raw(src, dst, effects):
    subprocess.run(["sox", "-D", src, "-t", "raw", "-r", "16000", "-c", "1", "-b", "16", "-e",
                    "signed-integer", dst] + effects, check=True, capture_output=True)


def _batch(ids, tmp, dict_path, gram_path, n):
    ctl = os.path.join(tmp, f"part{n}.ctl")
    hyp = os.path.join(tmp, f"part{n}.hyp")
    with open(ctl, "w") as f:
        f.write("\n".join(ids) + "\n")
    with open(os.path.join(tmp, f"part{n}.log"), "w") as log:
        subprocess.run(["pocketsphinx_batch", "-hmm", os.path.join(MODEL, "en-us"),
                        "-dict", dict_path, "-jsgf", gram_path, "-ctl", ctl, "-cepdir", tmp,
                        "-cepext", ".raw", "-adcin", "yes", "-adchdr", "0", "-dither", "no",
                        "-seed", "1", "-hyp", hyp], stdout=log, stderr=log, check=True)
    out = {}
    with open(hyp, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^(.*?)\s*\((\S+)\s+-?\d+\)\s*$", line.rstrip("\n"))
            if m:
                out[m.group(2)] = m.group(1).strip()
    return out


def hear(items, words, jobs=4):
    """items: (key, path of an audio file, variant name). Returns {key: words heard}."""
    items = list(items)
    with tempfile.TemporaryDirectory() as tmp:
        dict_path, gram_path = _write_model(words, tmp)
        ids = [f"u{i:06d}" for i in range(len(items))]
        with ThreadPoolExecutor(jobs) as ex:
            list(ex.map(lambda a: _to_raw(a[1][1], os.path.join(tmp, a[0] + ".raw"),
                                          VARIANTS[a[1][2]]), zip(ids, items)))
        parts = [ids[i::jobs] for i in range(jobs) if ids[i::jobs]]
        heard = {}
        with ThreadPoolExecutor(jobs) as ex:
            for r in ex.map(lambda a: _batch(a[1], tmp, dict_path, gram_path, a[0]),
                            enumerate(parts)):
                heard.update(r)
    return {item[0]: heard.get(uid, "") for uid, item in zip(ids, items)}
