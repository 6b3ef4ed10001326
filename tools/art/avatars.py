#!/usr/bin/env python3
"""Writes the 99 avatar pictures (assets/pic/avatar/*.svg): the boys and girls of portrait.py and
the heroes of heroes.py, costumes and friendly creatures. Run it again after a change; the output
is committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as art  # noqa: E402
import heroes  # noqa: E402
from portrait import boys, girls  # noqa: E402


def main():
    out = os.path.join(art.PIC_ROOT, "avatar")
    groups = [("boy_", list(boys())), ("girl_", list(girls())), ("hero_", list(heroes.heroes()))]
    expected = {"boy_": 16, "girl_": 17, "hero_": 66}
    for prefix, pics in groups:
        if len(pics) != expected[prefix]:
            sys.exit(f"{prefix}: {len(pics)} pictures, expected {expected[prefix]}")
        for i, svg in enumerate(pics):
            art.write(os.path.join(out, f"{prefix}{i}.svg"), svg)


if __name__ == "__main__":
    main()
