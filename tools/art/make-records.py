#!/usr/bin/python3
"""Makes the records screen's layout symbols in assets/layouts/records.xml: the wide "Records"
(1280x800) and 4:3 "Records_TV" (1024x768) screens, the category card ("RecordCard",
"RecordCard_TV"), the record table ("RecordTable") with its avatar placeholder, the buttons and
the hint arrows ("sipky"). Everything is drawn from shapes and the shared pieces in assets/pic/ui/.

Run from anywhere: tools/art/make-records.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artkit as art  # noqa: E402
from artkit import pic, symbol  # noqa: E402
from palette import (CREAM, GOLD, GREEN, GREY, NAVY, OUTLINE, RED, SILVER, SKY, TINTS,  # noqa: E402
                     WHITE, shade)


CARD_W = 362
TABLE_W = CARD_W - 30
TITLE_H = 40
ROW_H = 72
TABLE_H = TITLE_H + 3 * ROW_H + 8
ROW_TINTS = ["#FFF1C2", "#EEF1F5", "#F7E1CC"]  # gold, silver, bronze
MEDALS = [GOLD, SILVER, "#D9915A"]


def table():
    ph = [  # last frame: a friendly empty seat
           f'<rect frames="2" left="-22.5" top="-30" w="45" h="60" r="10" fill="{SILVER}" stroke="{OUTLINE}" strokeWidth="3"/>',
           f'<circle frames="2" cx="0" cy="-10" r="10" fill="{GREY}"/>',
          f'<path frames="2" d="M -16 24 C -16 6 16 6 16 24 Z" fill="{GREY}"/>']
    out = [f'<rect left="0" top="0" w="{TABLE_W}" h="{TABLE_H}" r="18" fill="{WHITE}" stroke="{OUTLINE}" strokeWidth="4"/>',
           f'<text name="hra_txt" x="16" y="6" w="{TABLE_W - 32}" h="34" font="BorisBlack" size="25" color="#000000" align="left">GAME</text>']
    for i in range(3):
        top = TITLE_H + i * ROW_H
        out.append(f'<rect left="8" top="{top}" w="{TABLE_W - 16}" h="{ROW_H - 6}" r="12" fill="{ROW_TINTS[i]}"/>')
        out.append(f'<circle cx="{TABLE_W - 22}" cy="{top + 14}" r="9" fill="{MEDALS[i]}" stroke="{OUTLINE}" strokeWidth="2.5"/>')
        out.append(f'<use name="avatar{i}" symbol="RecordAvatarPh" x="38" y="{top + (ROW_H - 6) / 2:.1f}"/>')
        out.append(f'<text name="jmeno{i}" x="70" y="{top + 12}" w="170" h="40" font="ArialRegular" size="29" color="#000000" align="left">---</text>')
        out.append(f'<text name="score{i}" x="236" y="{top + 12}" w="80" h="40" font="ArialBold" size="29" bold="true" color="#000000" align="center">0</text>')
    return [symbol("RecordAvatarPh", ph, 2, stops=(1,)), symbol("RecordTable", out, 1)]


def card(name, h):
    return [symbol(name, [
            f'<rect left="4" top="8" w="{CARD_W}" h="{h}" r="30" fill="{OUTLINE}" fillAlpha="0.18"/>',
            f'<rect left="0" top="0" w="{CARD_W}" h="{h}" r="30" fill="{CREAM}" stroke="{OUTLINE}" strokeWidth="6"/>',
            f'<path d="M 3 78 L 3 30 C 3 14 14 3 30 3 L {CARD_W - 30} 3 C {CARD_W - 14} 3 {CARD_W - 3} 14 {CARD_W - 3} 30 L {CARD_W - 3} 78 Z" fill="{SKY}"/>',
            f'<path d="M 3 78 L {CARD_W - 3} 78" stroke="{OUTLINE}" strokeWidth="5"/>',
            f'<text name="katName" x="0" y="10" w="{CARD_W}" h="64" font="BorisBlack" size="49" color="#000000" align="center">Pre-K</text>',
            f'<rect name="maska" left="6" top="84" w="{CARD_W - 12}" h="{h - 90}" r="22" fill="#000000"/>'], 1)]


def buttons():
    out = [symbol("RecordsBack", [pic(src="ui/back.svg", left=0, top=0, w=88, h=88)], 1)]

    def btn(name, w, h, fill, label, size):
        r = h / 2
        o = []
        for f, dy, c in ((1, 0, fill), (2, 4, shade(fill, 0.85))):
            if f == 1:
                o.append(f'<rect frames="1" left="0" top="6" w="{w}" h="{h}" r="{r}" fill="{shade(fill, 0.6)}" stroke="{OUTLINE}" strokeWidth="5"/>')
            o.append(f'<rect frames="{f}" left="0" top="{dy}" w="{w}" h="{h}" r="{r}" fill="{c}" stroke="{OUTLINE}" strokeWidth="5"/>')
            o.append(f'<text frames="{f}" x="0" y="{dy + (h - size * 1.25) / 2:.1f}" w="{w}" h="{size * 1.3:.0f}" font="BorisBlack" size="{size}" color="{WHITE}" align="center">{label}</text>')
        return [symbol(name, o, 2, stops=(1,))]

    out += btn("RecordsReset", 200, 70, RED, "RESET", 32)
    out += btn("RecordsYes", 190, 80, GREEN, "YES", 38)
    out += btn("RecordsNo", 190, 80, RED, "NO", 38)
    return out


def sipky(name, left_x, right_x, y):
    return [symbol(name, [
        pic([{"frame": 12, "x": x + dx, "tween": "easeInOut"}, {"frame": 24, "x": x}], src=f"ui/arrow_{side}.svg",
            left=-35, top=-35, w=70, h=70, x=x, y=y, tween="easeInOut")
        for side, x, dx in (("left", left_x, -10), ("right", right_x, 10))], 24)]


def screen(name, w, h, sipky_name):
    bg = TINTS[6]
    out = [f'<rect name="bg" left="0" top="0" w="{w}" h="{h}" fill="{bg}"/>']
    # soft stripes and stars behind the cards
    for i, x in enumerate(range(-40, w + 80, 120)):
        out.append(f'<path d="M {x} {h} L {x + 60} {h} L {x + 260} 0 L {x + 200} 0 Z" fill="{WHITE}" fillAlpha="0.35"/>')
    out.append(f'<rect left="0" top="0" w="{w}" h="100" fill="{NAVY}"/>')
    out.append(f'<path d="M 0 100 L {w} 100" stroke="{OUTLINE}" strokeWidth="6"/>')
    out.append(f'<text name="title" x="{w / 2 - 250:.0f}" y="18" w="500" h="70" font="BorisBlack" size="52" color="{GOLD}" align="center">Records</text>')
    for sx in (w / 2 - 230, w / 2 + 230):
        out.append(f'<path d="M {sx:.0f} 30 L {sx + 8:.0f} 46 L {sx + 26:.0f} 48 L {sx + 13:.0f} 60 L {sx + 17:.0f} 78 L {sx:.0f} 69 L {sx - 17:.0f} 78 L {sx - 13:.0f} 60 L {sx - 26:.0f} 48 L {sx - 8:.0f} 46 Z" fill="{GOLD}" stroke="{OUTLINE}" strokeWidth="3"/>')
    out += [f'<use name="sipky" symbol="{sipky_name}"/>',
            '<use name="back" symbol="RecordsBack" x="14" y="6"/>',
            f'<use name="reset" symbol="RecordsReset" x="{w - 220}" y="12"/>',
            f'<rect name="resetBack" left="0" top="0" w="{w}" h="{h}" fill="{OUTLINE}" fillAlpha="0.6" visible="false"/>',
            ]
    return out


def confirmation(name, w, h):
    pw, ph = 620, 330
    px, py = (w - pw) / 2, (h - ph) / 2 - 20
    # The panel and its question belong to the backdrop so that they show and hide with it.
    return [symbol(name, [
            f'<rect left="0" top="0" w="{w}" h="{h}" fill="{OUTLINE}" fillAlpha="0.6"/>',
            f'<rect left="{px:.0f}" top="{py:.0f}" w="{pw}" h="{ph}" r="36" fill="{CREAM}" stroke="{OUTLINE}" strokeWidth="7"/>',
            f'<text x="{px + 30:.0f}" y="{py + 40:.0f}" w="{pw - 60}" h="130" font="BorisBlack" size="40" color="{OUTLINE}" align="center" wrap="true" multiline="true">Delete all the records?</text>'], 1)]


def main():
    out = table()
    out += card("RecordCard", 660)
    out += card("RecordCard_TV", 538)
    out += buttons()
    # wide: in the gaps between the cards; 4:3: under the cards, where the screen has room
    out += sipky("RecordsSipky", 415, 865, 430)
    out += sipky("RecordsSipky_TV", 452, 572, 710)
    for name, w, h in (("Records", 1280, 800), ("Records_TV", 1024, 768)):
        out += confirmation(name + "Confirm", w, h)
        s = screen(name, w, h, "RecordsSipky" + ("_TV" if w == 1024 else ""))
        s[-1] = f'<use name="resetBack" symbol="{name}Confirm" visible="false"/>'
        py = (h - 330) / 2 - 20
        s += [f'<use name="resetYes" symbol="RecordsYes" x="{w / 2 - 220:.0f}" y="{py + 200:.0f}" visible="false"/>',
              f'<use name="resetNo" symbol="RecordsNo" x="{w / 2 + 30:.0f}" y="{py + 200:.0f}" visible="false"/>']
        out.append(symbol(name, s, 1))
    art.write_layouts("records.xml", out, "make-records.py")


if __name__ == "__main__":
    main()
