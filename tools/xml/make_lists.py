#!/usr/bin/env python3
"""Writes assets/xml/words.xml and assets/xml/avatars.xml.

The word order is stored data (player profiles keep per-word flags by index):
append new words at the end only, never reorder or remove.
"""
import os
import sys

# The classic public-domain sight-word lists, in their usual order.
CATEGORIES = [
    # 0 "Pre-K": pre-primer
    """a and away big blue can come down find for funny go help here I in is it
    jump little look make me my not one play red run said see the three to two
    up we where yellow you""",
    # 1 "K": primer
    """all am are at ate be black brown but came did do eat four get good have he
    into like must new no now on our out please pretty ran ride saw say she so
    soon that there they this too under want was well went what white who will
    with yes""",
    # 2 "1st Grade"
    """after again an any as ask by could every fly from give going had has her
    him his how just know let live may of old once open over put round some stop
    take thank them then think walk were when""",
    # 3 "2nd Grade"
    """always around because been before best both buy call cold does don't fast
    first five found gave goes green its made many off or pull read right sing
    sit sleep tell their these those upon us use very wash which why wish work
    would write your""",
    # 4 "3rd Grade"
    """about better bring carry clean cut done draw drink eight fall far full got
    grow hold hot hurt if keep kind laugh light long much myself never only own
    pick seven shall show six small start ten today together try warm""",
    # 5 "Nouns"
    """apple baby back ball bear bed bell bird birthday boat box boy bread brother
    cake car cat chair chicken children Christmas coat corn cow day dog doll door
    duck egg eye farm farmer father feet fire fish floor flower game garden girl
    goodbye grass ground hand head hill home horse house kitty leg letter man men
    milk money morning mother name nest night paper party picture pig rabbit rain
    ring robin Santa_Claus school seed sheep shoe sister snow song squirrel stick
    street sun table thing time top toy tree watch water way wind window wood""",
]
COUNTS = [40, 52, 41, 46, 41, 95]

AVATAR_GROUPS = [("boy_", 16), ("girl_", 17), ("hero_", 66)]


def capitalised(word: str) -> str:
    """First letter upper case, the rest lower case; "I" stays a single capital."""
    w = word.replace("_", " ")
    return w[:1].upper() + w[1:].lower()


def words():
    out = []
    for cat, text in enumerate(CATEGORIES):
        ws = [capitalised(w) for w in text.split()]
        if len(ws) != COUNTS[cat]:
            sys.exit(f"category {cat}: {len(ws)} words, expected {COUNTS[cat]}")
        if len(set(ws)) != len(ws):
            sys.exit(f"category {cat}: duplicate words")
        out += [(w, cat) for w in ws]
    return out


def xml_escape(s: str) -> str:
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "xml")
    os.makedirs(root, exist_ok=True)
    with open(os.path.join(root, "words.xml"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<databaze>\n')
        for w, cat in words():
            f.write(f"  <polozka><slovo>{xml_escape(w)}</slovo><kategorie>{cat}</kategorie></polozka>\n")
        f.write("</databaze>\n")
    with open(os.path.join(root, "avatars.xml"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<databaze>\n')
        for typ, (prefix, n) in enumerate(AVATAR_GROUPS):
            for i in range(n):
                f.write(f'  <polozka typ="{typ}" soubor="{prefix}{i}"/>\n')
        f.write("</databaze>\n")


if __name__ == "__main__":
    main()
