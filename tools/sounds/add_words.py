#!/usr/bin/env python3
"""Rewrites the word section of manifest.tsv from assets/xml/words.xml.

Each word gets two rows: "words/aa01_" and "words/aa02_" + the word in lower case + ".mp3",
for the higher and the lower voice. The text column is what the voice is given: the word in
lower case, or a spelling that makes the voice say it the way a child reads it alone."""
import os
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
WORDS = os.path.join(HERE, "..", "..", "assets", "xml", "words.xml")
MANIFEST = os.path.join(HERE, "manifest.tsv")
MARK = "# Spoken words (rows below are written by add_words.py)"

# Said alone, these come out wrong: "a" as "uh", "to" as "tuh", "read" as the past tense
# "red", "live" as in "live music".
RESPELL = {"a": "ay", "to": "too", "read": "reed", "live": "liv", "I": "I"}


def main():
    words = [p.find("slovo").text for p in ET.parse(WORDS).getroot().findall("polozka")]
    with open(MANIFEST, encoding="utf-8") as f:
        head = f.read().split(MARK)[0].rstrip("\n") + "\n"
    rows = []
    for version in ("1", "2"):
        for w in words:
            lower = w.lower()
            text = RESPELL.get(w, RESPELL.get(lower, lower))
            rows.append(f"words/aa0{version}_{lower}.mp3\tword{version}\t{text}")
    with open(MANIFEST, "w", encoding="utf-8") as f:
        f.write(head + MARK + "\n" + "\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
