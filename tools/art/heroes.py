"""The hero avatars: children in costumes, and friendly creatures."""
import math

import portrait as a
from portrait import (CX, CY, FW, SW, blob, both, circle, ellipse, frame_svg, line, mirror, paint, path,
                     rect, star_points, heart, bolt)
from palette import *  # noqa: F401,F403
from palette import shade


def bg(i):
    return TINTS[i % 10]


def card(body, tint, pattern):
    return frame_svg(body, TINTS[tint], pattern, shade(TINTS[tint], 0.94))


# ---------------------------------------------------------------- costumes

def super_hero(skin, hair, hstyle, suit, cape, emblem, ecol, mask, f):
    drape = path("M 132,322 C 96,326 58,346 40,390 L 30,440 L 72,440 C 78,396 102,362 144,336 Z")
    body = [paint(path(a.TORSO), suit), both(paint(drape, cape)),
            a.neck(skin), a.head(skin),
            paint(path("M 86,196 C 120,178 200,178 234,196 C 240,212 232,228 222,232 C 200,236 178,226 160,220 "
                       "C 142,226 120,236 98,232 C 88,228 80,212 86,196 Z"), mask),
            paint(path("M 236,198 L 270,184 L 262,214 Z"), mask, 5),
            a.face(skin, hair, f), a.hair_front(hstyle, hair),
            paint(circle(160, 388, 34), ecol), a.chest_print(emblem, suit if emblem != "star" else YELLOW, 160, 388, 24)]
    return "".join(body)


def astronaut(skin, hair, hstyle, suit, f):
    body = [paint(path(a.TORSO), WHITE),
            paint(circle(160, 198, 128), WHITE), paint(circle(160, 198, 110), TINTS[6], 6),
            a.neck(skin), a.head(skin), a.face(skin, hair, f), a.hair_front(hstyle, hair),
            line("M 76,148 C 88,116 110,98 138,90", 10, WHITE),
            paint(path("M 92,330 C 104,306 216,306 228,330 C 214,352 106,352 92,330 Z"), SILVER),
            paint(rect(184, 368, 44, 30, 6), suit), paint(star_points(206, 383, 10), WHITE, 0),
            paint(circle(118, 384, 12), RED), paint(circle(118, 384, 5), WHITE, 0)]
    return "".join(body)


def knight(skin, hair, plume, shield, f):
    body = [paint(path(a.TORSO), SILVER),
            line("M 110,360 Q 160,376 210,360", 5, GREY), line("M 100,396 Q 160,414 220,396", 5, GREY),
            paint([ellipse(56, 362, 46, 34, -20), ellipse(264, 362, 46, 34, 20)], SILVER),
            a.neck(skin), a.head(skin), a.face(skin, hair, f),
            paint(path("M 160,96 C 148,40 204,16 236,40 C 204,44 184,62 176,96 Z"), plume),
            paint(path("M 60,252 C 46,36 274,36 260,252 L 232,252 C 236,184 206,150 160,150 C 114,150 84,184 88,252 Z"),
                  SILVER),
            line("M 74,160 C 100,110 220,110 246,160", 5, GREY),
            paint(rect(151, 140, 18, 50, 8), SILVER, 5),
            paint([circle(76, 200, 4), circle(244, 200, 4), circle(76, 230, 4), circle(244, 230, 4)], GREY, 0),
            paint(path("M 136,362 L 184,362 L 184,392 C 184,410 170,418 160,424 C 150,418 136,410 136,392 Z"), shield),
            paint(path("M 156,370 L 164,370 L 164,386 L 176,386 L 176,394 L 164,394 L 164,412 L 156,412 L 156,394 "
                       "L 144,394 L 144,386 L 156,386 Z"), WHITE, 0)]
    return "".join(body)


def pirate(skin, hair, back, scarf, f):
    dots = [circle(x, y, 5) for x, y in ((110, 130), (150, 112), (190, 116), (226, 138), (130, 156), (180, 146))]
    body = [a.hair_back(back, hair) if back else "",
            a.shirt(WHITE, "stripes", None, scarf), a.neck(skin), a.head(skin), a.face(skin, hair, f),
            a.hair_front("fringe" if back else "crop", hair),
            paint(path("M 70,178 C 66,84 254,84 250,178 C 200,156 120,156 70,178 Z"), scarf),
            paint(dots, WHITE, 0),
            paint(path("M 244,160 L 286,146 L 274,180 Z"), scarf, 5), paint(path("M 244,166 L 280,198 L 252,200 Z"), scarf, 5),
            paint(circle(248, 166, 11), shade(scarf, 0.8), 5),
            paint(circle(78, 240, 9), "none", 5).replace(f'stroke="{OUTLINE}"', f'stroke="{GOLD}"')]
    return "".join(body)


def wizard(skin, hair, hstyle, robe, f):
    stars = [star_points(x, y, r) for x, y, r in ((150, 110, 10), (190, 70, 8), (128, 146, 7), (176, 132, 9))]
    body = [a.shirt(robe, "vee", None, GOLD),
            paint([star_points(90, 392, 12), star_points(236, 404, 10), star_points(120, 424, 8)], YELLOW, 4),
            a.neck(skin), a.head(skin), a.face(skin, hair, f), a.hair_front(hstyle, hair),
            paint(path("M 92,168 C 110,112 150,42 222,12 C 200,52 204,112 230,168 Z"), robe),
            paint(stars, YELLOW, 4),
            paint(path("M 56,168 C 110,148 210,148 264,168 C 256,190 64,190 56,168 Z"), shade(robe, 0.8))]
    return "".join(body)


def crown(colour=GOLD, gem=RED, y=0):
    d = f"M 104,{132 + y} L 98,{74 + y} L 130,{102 + y} L 160,{62 + y} L 190,{102 + y} L 222,{74 + y} L 216,{132 + y} Z"
    return paint(path(d), colour) + paint([circle(160, 112 + y, 8)], gem, 4) + \
        paint([circle(98, 72 + y, 6), circle(160, 60 + y, 6), circle(222, 72 + y, 6)], colour, 4)


def princess(skin, hair, back, dress, f):
    body = [a.hair_back(back, hair),
            paint(path(a.TORSO), dress),
            paint([circle(62, 366, 40), circle(258, 366, 40)], shade(dress, 1.3)),
            paint(path("M 124,320 C 134,350 186,350 196,320 Z"), shade(dress, 0.8), 5),
            a.neck(skin), a.head(skin), a.face(skin, hair, f), a.hair_front("bangs", hair),
            crown(GOLD, SKY, 4),
            paint(heart(160, 392, 18), shade(dress, 1.4))]
    return "".join(body)


def prince(skin, hair, hstyle, cape, f):
    fur = path("M 40,384 C 60,332 120,320 160,320 C 200,320 260,332 280,384 C 250,364 200,352 160,352 "
               "C 120,352 70,364 40,384 Z")
    body = [paint(path(a.TORSO), cape), paint(fur, WHITE),
            paint([ellipse(x, y, 3, 6) for x, y in ((80, 352), (130, 338), (190, 338), (240, 352))], OUTLINE, 0),
            a.neck(skin), a.head(skin), a.face(skin, hair, f), a.hair_front(hstyle, hair), crown(GOLD, RED),
            paint(circle(160, 396, 16), GOLD), paint(star_points(160, 396, 9), shade(GOLD, 0.7), 0)]
    return "".join(body)


def ninja(skin, suit, band, f):
    body = [a.shirt(suit, "vee", None, shade(suit, 0.7)),
            paint(rect(100, 402, 120, 18, 6), band),
            paint(path(f"M {CX - 30},{CY + 60} L {CX - 30},{CY + 132} L {CX + 30},{CY + 132} L {CX + 30},{CY + 60} Z"), suit),
            paint(ellipse(CX, CY, 92, 100), suit),
            paint(rect(94, 176, 132, 64, 32), skin),
            a.eyes(f.get("eyes", "round")), a.brows(OUTLINE), a.cheeks(y=CY + 30),
            paint(rect(76, 146, 168, 22, 10), band),
            paint(path("M 240,152 L 282,136 L 276,168 Z"), band, 5), paint(path("M 240,160 L 278,186 L 250,192 Z"), band, 5)]
    return "".join(body)


def firefighter(skin, hair, hstyle, f):
    body = [a.shirt(NAVY, "crew"), paint([rect(20, 392, 280, 14)], YELLOW, 0),
            line(a.TORSO, SW),
            a.neck(skin), a.head(skin), a.face(skin, hair, f), a.hair_front(hstyle, hair),
            paint(path("M 76,172 C 68,78 252,78 244,172 Z"), RED),
            line("M 160,84 L 160,168", 6, shade(RED, 0.7)),
            paint(path("M 48,170 C 100,150 220,150 272,170 C 266,190 54,190 48,170 Z"), shade(RED, 0.85)),
            paint(path("M 136,112 L 184,112 L 184,138 C 184,150 170,156 160,160 C 150,156 136,150 136,138 Z"), GOLD),
            paint(star_points(160, 134, 10), RED, 0)]
    return "".join(body)


def chef(skin, hair, hstyle, scarf, f):
    body = [a.shirt(WHITE, "crew"),
            paint([circle(138, 372, 6), circle(138, 402, 6), circle(182, 372, 6), circle(182, 402, 6)], SILVER, 4),
            a.neck(skin),
            paint(path("M 124,318 L 196,318 L 160,354 Z"), scarf),
            a.head(skin), a.face(skin, hair, f), a.hair_front(hstyle, hair),
            blob([circle(116, 92, 36), circle(160, 66, 42), circle(204, 92, 36), rect(96, 92, 128, 58, 6)], WHITE),
            paint(rect(92, 128, 136, 36, 10), WHITE)]
    return "".join(body)


def cowboy(skin, hair, back, hat, scarf, f):
    body = [a.hair_back(back, hair) if back else "",
            a.shirt(SKY if scarf != SKY else YELLOW, "crew"),
            paint(path("M 22,440 C 24,370 66,330 126,320 L 140,320 L 126,440 Z"), BROWN),
            paint(path("M 298,440 C 296,370 254,330 194,320 L 180,320 L 194,440 Z"), BROWN),
            a.neck(skin),
            paint(path("M 120,318 L 200,318 L 160,366 Z"), scarf),
            paint([circle(160, 334, 4), circle(146, 326, 3.5), circle(174, 326, 3.5)], WHITE, 0),
            a.head(skin), a.face(skin, hair, f), a.hair_front("fringe" if back else "swoop", hair),
            paint(path("M 98,142 C 92,70 130,62 160,80 C 190,62 228,70 222,142 Z"), hat),
            paint(rect(96, 122, 128, 18, 6), shade(hat, 0.65), 5),
            paint(path("M 30,140 C 60,168 100,140 160,140 C 220,140 260,168 290,140 C 296,176 240,188 160,186 "
                       "C 80,188 24,176 30,140 Z"), shade(hat, 0.85))]
    return "".join(body)


def explorer(skin, hair, hstyle, f):
    body = [a.shirt(KHAKI, "polo", None, shade(KHAKI, 0.85)),
            paint([rect(84, 372, 40, 36, 6), rect(196, 372, 40, 36, 6)], shade(KHAKI, 0.85), 5),
            line("M 124,322 Q 160,380 196,322", 5),
            paint([circle(144, 384, 16), circle(176, 384, 16)], OUTLINE, 0),
            paint([circle(144, 384, 9), circle(176, 384, 9)], SKY, 0),
            a.neck(skin), a.head(skin), a.face(skin, hair, f), a.hair_front(hstyle, hair),
            paint(path("M 80,160 C 76,80 244,80 240,160 Z"), KHAKI),
            paint(rect(80, 138, 160, 18, 6), BROWN, 5),
            paint(path("M 44,166 C 90,146 230,146 276,166 C 262,186 58,186 44,166 Z"), shade(KHAKI, 0.9))]
    return "".join(body)


def hoodie_kid(skin, hair, hstyle, colour, ears, f):
    hood = ellipse(CX, CY + 4, 114, 120)
    ear_svg = ""
    if ears == "cat":
        ear_svg = both(paint(path("M 70,120 L 74,40 L 132,92 Z"), colour) + paint(path("M 82,104 L 84,62 L 116,92 Z"), PINK, 0))
    elif ears == "bunny":
        ear_svg = both(paint(ellipse(112, 52, 24, 62, -12), colour) + paint(ellipse(112, 58, 11, 44, -12), PINK, 0))
    elif ears == "bear":
        ear_svg = both(paint(circle(76, 96, 34), colour) + paint(circle(76, 96, 17), shade(colour, 0.8), 0))
    elif ears == "dino":
        ear_svg = "".join(paint(path(f"M {x - 20},{y + 14} L {x},{y - 26} L {x + 20},{y + 14} Z"), GREEN if colour != GREEN else YELLOW)
                          for x, y in ((110, 92), (160, 70), (210, 92)))
    body = [a.shirt(colour, "hoodie"), ear_svg, paint(hood, colour),
            paint(ellipse(CX, CY + 10, 92, 100), shade(colour, 0.72), 0),
            a.neck(skin), paint(ellipse(CX, CY, 84, 92), skin),
            a.face(skin, hair, f), a.hair_front(hstyle, hair)]
    return "".join(body)


def fairy(skin, hair, back, dress, wing, f):
    body = [both(paint(ellipse(52, 300, 46, 84, -28), wing) + paint(ellipse(52, 296, 24, 52, -28), shade(wing, 1.5), 0) +
                 paint(ellipse(72, 390, 30, 46, 20), wing)),
            a.hair_back(back, hair), a.shirt(dress, "vee", None, shade(dress, 1.3)),
            a.neck(skin), a.head(skin), a.face(skin, hair, f), a.hair_front("bangs", hair),
            paint(path("M 118,116 L 130,96 L 146,110 L 160,86 L 174,110 L 190,96 L 202,116 Z"), SILVER),
            paint(circle(160, 104, 6), PINK, 4),
            line("M 246,430 L 270,330", 8, OUTLINE), line("M 246,430 L 270,330", 3, GOLD),
            paint(star_points(272, 322, 24), YELLOW)]
    return "".join(body)


def pilot(skin, hair, f):
    body = [a.shirt(BROWN, "crew"),
            paint(path("M 100,330 C 110,304 210,304 220,330 C 210,356 110,356 100,330 Z"), CREAM),
            a.neck(skin),
            paint(path("M 138,330 C 150,346 170,346 182,330 L 214,372 L 196,384 L 170,350 Z"), WHITE),
            a.head(skin), a.face(skin, hair, f),
            paint([ellipse(80, 226, 22, 38), ellipse(240, 226, 22, 38)], BROWN),
            paint(path("M 74,196 C 62,84 258,84 246,196 C 236,152 200,138 160,138 C 120,138 84,152 74,196 Z"), BROWN),
            line("M 82,142 C 120,124 200,124 238,142", 12, OUTLINE),
            paint([circle(128, 136, 24), circle(192, 136, 24)], SILVER),
            paint([circle(128, 136, 15), circle(192, 136, 15)], TINTS[6], 4),
            line("M 120,128 L 128,122", 4, WHITE) + line("M 184,128 L 192,122", 4, WHITE)]
    return "".join(body)


def costumes():
    S, Hh = SKINS, HAIRS
    out = [
        (super_hero(S[1], Hh[0], "spiky", BLUE, RED, "star", YELLOW, RED, dict(mouth="grin")), 6, "rays"),
        (super_hero(S[4], Hh[0], "bangs", PURPLE, PINK, "heart", WHITE, PINK, dict(mouth="open", eyes="lashes")), 9, "stars"),
        (astronaut(S[0], Hh[3], "crop", BLUE, dict(mouth="open")), 7, "stars"),
        (astronaut(S[3], Hh[0], "curly", RED, dict(mouth="grin", eyes="happy")), 8, "dots"),
        (knight(S[2], Hh[1], RED, BLUE, dict(mouth="grin")), 2, "stripes"),
        (knight(S[5], Hh[0], PURPLE, GREEN, dict(mouth="open", eyes="lashes")), 0, "dots"),
        (pirate(S[1], Hh[4], None, RED, dict(mouth="grin", freckles=True)), 6, "bubbles"),
        (pirate(S[4], Hh[0], "long", PURPLE, dict(mouth="open", eyes="wink")), 2, "dots"),
        (wizard(S[0], Hh[2], "swoop", PURPLE, dict(mouth="open")), 8, "stars"),
        (wizard(S[3], Hh[0], "bangs", BLUE, dict(mouth="smile", eyes="lashes")), 9, "stars"),
        (princess(S[0], Hh[3], "long", PINK, dict(mouth="open", eyes="lashes")), 9, "hearts"),
        (princess(S[5], Hh[0], "curlylong", TEAL, dict(mouth="grin", eyes="lashes")), 5, "stars"),
        (prince(S[2], Hh[0], "quiff", RED, dict(mouth="grin")), 2, "rays"),
        (prince(S[1], Hh[5], "crop", BLUE, dict(mouth="open", eyes="happy")), 7, "dots"),
        (ninja(S[1], NAVY, RED, dict(eyes="round")), 3, "rays"),
        (ninja(S[4], RED, YELLOW, dict(eyes="happy")), 2, "stripes"),
        (firefighter(S[2], Hh[1], "crop", dict(mouth="grin")), 1, "dots"),
        (firefighter(S[5], Hh[0], "bangs", dict(mouth="open", eyes="lashes")), 0, "bubbles"),
        (chef(S[0], Hh[1], "crop", RED, dict(mouth="open")), 1, "stripes"),
        (chef(S[3], Hh[0], "bangs", BLUE, dict(mouth="grin", eyes="lashes")), 6, "dots"),
        (cowboy(S[1], Hh[2], None, BROWN, RED, dict(mouth="grin")), 1, "rays"),
        (cowboy(S[4], Hh[0], "braids", shade(BROWN, 1.3), SKY, dict(mouth="open", eyes="lashes")), 2, "stars"),
        (explorer(S[3], Hh[0], "crop", dict(mouth="open", glasses=OUTLINE)), 3, "bubbles"),
        (explorer(S[0], Hh[4], "bangs", dict(mouth="grin", freckles=True)), 4, "dots"),
        (hoodie_kid(S[0], Hh[3], "fringe", ORANGE, "cat", dict(mouth="open")), 1, "dots"),
        (hoodie_kid(S[4], Hh[0], "crop", GREEN, "dino", dict(mouth="grin")), 3, "stripes"),
        (hoodie_kid(S[2], Hh[1], "bangs", PINK, "bunny", dict(mouth="open", eyes="lashes")), 9, "hearts"),
        (hoodie_kid(S[1], Hh[2], "crop", BROWN, "bear", dict(mouth="grin", eyes="happy")), 2, "bubbles"),
        (fairy(S[1], Hh[3], "long", PINK, SKY, dict(mouth="open", eyes="lashes")), 9, "stars"),
        (fairy(S[4], Hh[0], "puffs", PURPLE, LIME, dict(mouth="grin", eyes="lashes")), 8, "bubbles"),
        (pilot(S[2], Hh[1], dict(mouth="grin")), 6, "rays"),
        (pilot(S[0], Hh[4], dict(mouth="open", freckles=True)), 7, "bubbles"),
        (super_hero(S[3], Hh[0], "afro", GREEN, YELLOW, "bolt", WHITE, GREEN, dict(mouth="open")), 4, "rays"),
        (super_hero(S[0], Hh[4], "fringe", ORANGE, PURPLE, "circle", YELLOW, PURPLE, dict(mouth="grin", eyes="lashes")), 1, "dots"),
        (hoodie_kid(S[5], Hh[0], "curly", SKY, "cat", dict(mouth="grin", eyes="lashes")), 6, "stars"),
        (hoodie_kid(S[0], Hh[5], "spiky", YELLOW, "bear", dict(mouth="open")), 2, "dots"),
    ]
    return out


# ---------------------------------------------------------------- creatures

def cr_eyes(y=CY - 2, dx=34, r=19, style="round"):
    return a.eyes(style, y=y, dx=dx)


def snout_nose(colour=OUTLINE, y=CY + 26):
    return paint(path(f"M 146,{y} Q 160,{y - 8} 174,{y} Q 170,{y + 14} 160,{y + 16} Q 150,{y + 14} 146,{y} Z"), colour, 4)


def w_mouth(y=CY + 44, open_=True):
    out = line(f"M 160,{y - 2} L 160,{y + 6}", 5)
    if open_:
        d = f"M 138,{y + 6} Q 160,{y + 10} 182,{y + 6} Q 176,{y + 30} 160,{y + 30} Q 144,{y + 30} 138,{y + 6} Z"
        out += paint(path(d), MOUTH, FW)
        out += f'<clipPath id="cm"><path d="{d}"/></clipPath><g clip-path="url(#cm)">' + \
            paint(ellipse(160, y + 26, 12, 8), TONGUE, 0) + "</g>" + line(d, FW)
    else:
        out += line(f"M 136,{y + 6} Q 148,{y + 18} 160,{y + 6} Q 172,{y + 18} 184,{y + 6}", 5)
    return out


def creature_body(colour, belly=None, extra=""):
    out = paint(path(a.TORSO), colour)
    if belly:
        out += paint(ellipse(160, 420, 70, 74), belly, 5)
    return out + extra


def creature(kind):
    c = CX
    if kind == "cat":
        col, inn = ORANGE, CREAM
        ears = both(paint(path("M 78,150 L 84,66 L 140,114 Z"), col) + paint(path("M 90,132 L 94,88 L 124,114 Z"), PINK, 0))
        head = paint(ellipse(c, CY + 10, 94, 84), col)
        stripes = "".join(line(f"M {x},{110} L {x + d},{134}", 7, shade(col, 0.75)) for x, d in ((140, 2), (160, 0), (180, -2)))
        face = (paint(ellipse(c, CY + 44, 52, 32), inn, 0) + cr_eyes() + a.cheeks(y=CY + 30, dx=62) +
                snout_nose(PINK) + w_mouth(open_=False) +
                both(line("M 108,236 L 58,226", 4) + line("M 108,248 L 60,252", 4)))
        return creature_body(col, inn) + ears + head + stripes + face, 3, "dots"
    if kind == "dog":
        col, spot = CREAM, BROWN
        ears = both(paint(ellipse(70, 200, 30, 62, 20), spot))
        head = paint(ellipse(c, CY + 6, 88, 86), col) + paint(ellipse(120, 176, 34, 30), shade(CREAM, 0.9), 0)
        face = (paint(ellipse(c, CY + 46, 50, 34), WHITE, 5) + cr_eyes() + a.cheeks(y=CY + 30, dx=62) +
                paint(ellipse(c, CY + 24, 18, 12), OUTLINE, 0) + w_mouth())
        return creature_body(SKY, None, paint(path("M 100,340 C 120,360 200,360 220,340 L 224,356 C 200,380 120,380 96,356 Z"), RED)
                             + paint(circle(160, 384, 12), GOLD)) + head + ears + face, 5, "bubbles"
    if kind == "bear":
        col = BROWN
        ears = both(paint(circle(88, 116, 30), col) + paint(circle(88, 116, 15), shade(col, 1.4), 0))
        head = paint(ellipse(c, CY + 6, 92, 88), col)
        face = (paint(ellipse(c, CY + 40, 48, 36), shade(col, 1.5), 5) + cr_eyes() + a.cheeks(y=CY + 26, dx=62) +
                snout_nose() + w_mouth())
        return creature_body(col, shade(col, 1.5)) + ears + head + face, 2, "stars"
    if kind == "bunny":
        col = WHITE
        ears = both(paint(ellipse(118, 70, 24, 66, -8), col) + paint(ellipse(118, 76, 11, 48, -8), PINK, 0))
        head = paint(ellipse(c, CY + 10, 88, 84), col)
        face = (cr_eyes() + a.cheeks(y=CY + 30, dx=60) + snout_nose(PINK, CY + 24) +
                line(f"M 160,{CY + 40} L 160,{CY + 46}", 5) +
                line(f"M 136,{CY + 46} Q 148,{CY + 58} 160,{CY + 46} Q 172,{CY + 58} 184,{CY + 46}", 5) +
                paint(rect(150, CY + 50, 20, 18, 4), WHITE, 4) + line(f"M 160,{CY + 51} L 160,{CY + 66}", 3))
        return creature_body(PINK, shade(PINK, 1.5)) + ears + head + face, 3, "hearts"
    if kind == "fox":
        col = ORANGE
        ears = both(paint(path("M 76,150 L 80,56 L 142,112 Z"), col) + paint(path("M 80,92 L 80,58 L 108,82 Z"), OUTLINE, 0))
        head = paint(path("M 66,170 C 66,100 254,100 254,170 C 254,230 210,284 160,290 C 110,284 66,230 66,170 Z"), col)
        cheek = paint(path("M 70,196 C 100,206 130,230 160,236 C 190,230 220,206 250,196 C 246,250 206,286 160,290 "
                           "C 114,286 74,250 70,196 Z"), WHITE, 0)
        face = cr_eyes(y=CY - 6) + snout_nose(OUTLINE, CY + 34) + line(f"M 144,{CY + 58} Q 160,{CY + 68} 176,{CY + 58}", 5)
        return creature_body(col, WHITE) + ears + head + cheek + line("M 66,170 C 66,100 254,100 254,170 C 254,230 210,284 160,290 C 110,284 66,230 66,170 Z", SW) + face, 4, "rays"
    if kind == "panda":
        ears = both(paint(circle(86, 118, 30), OUTLINE))
        head = paint(ellipse(c, CY + 6, 94, 88), WHITE)
        patches = both(paint(ellipse(124, CY, 26, 32, 30), OUTLINE, 0))
        face = (both(paint(circle(126, CY - 2, 10), WHITE, 0) + paint(circle(128, CY, 5), OUTLINE, 0)) +
                a.cheeks(y=CY + 30, dx=64) + snout_nose(OUTLINE, CY + 30) + w_mouth(CY + 48))
        return creature_body(GREEN, None, paint(path("M 120,320 L 200,320 L 200,440 L 120,440 Z"), WHITE)) + ears + head + patches + face, 3, "bubbles"
    if kind == "monkey":
        col = BROWN
        ears = both(paint(circle(72, 190, 30), col) + paint(circle(72, 190, 16), shade(col, 1.5), 0))
        head = paint(ellipse(c, CY, 88, 90), col)
        facep = paint(path("M 160,136 C 120,110 84,150 98,190 C 80,220 100,280 160,282 C 220,280 240,220 222,190 "
                           "C 236,150 200,110 160,136 Z"), shade(col, 1.6), 5)
        face = cr_eyes(y=CY - 6, dx=30) + paint([ellipse(152, CY + 28, 4, 5), ellipse(168, CY + 28, 4, 5)], OUTLINE, 0) + w_mouth(CY + 40)
        return a.shirt(YELLOW, "stripes", None, ORANGE) + ears + head + facep + face, 3, "rays"
    if kind == "lion":
        col, mane = YELLOW, ORANGE
        petals = [circle(c + 108 * math.cos(math.radians(k * 24)), CY + 6 + 108 * math.sin(math.radians(k * 24)), 34)
                  for k in range(15)]
        head = blob(petals, mane) + paint(ellipse(c, CY + 6, 88, 86), col)
        ears = both(paint(circle(98, 126, 18), col, 5))
        face = (paint(ellipse(c, CY + 44, 46, 30), CREAM, 0) + cr_eyes() + a.cheeks(y=CY + 30, dx=60) + snout_nose(BROWN) + w_mouth())
        return creature_body(col, CREAM) + head + ears + face, 1, "rays"
    if kind == "owl":
        col = BROWN
        head = paint(path("M 70,120 L 96,150 C 120,130 200,130 224,150 L 250,120 L 252,250 C 240,300 80,300 68,250 Z"), col)
        discs = both(paint(circle(124, 200, 40), CREAM))
        face = (a.eyes("round", y=200, dx=36) + paint(path("M 146,224 L 174,224 L 160,254 Z"), ORANGE, 5) +
                paint([path(f"M {x},{y} q 8,10 16,0") for x, y in ((110, 270), (150, 276), (190, 270))], "none", 4))
        return creature_body(col, CREAM, "".join(line(f"M {x},{y} q 8,10 16,0", 4, BROWN) for x, y in ((130, 380), (160, 394), (190, 380), (144, 408), (176, 408)))) + head + discs + face, 6, "stars"
    if kind == "frog":
        col = LIME
        bulge = both(paint(circle(110, 122, 36), col))
        head = paint(ellipse(c, CY + 20, 100, 78), col)
        face = (both(paint(circle(110, 118, 22), WHITE, FW) + paint(circle(112, 122, 12), OUTLINE, 0) + paint(circle(116, 116, 4.5), WHITE, 0)) +
                a.cheeks(y=CY + 40, dx=68) + paint([circle(148, CY + 6, 4), circle(172, CY + 6, 4)], OUTLINE, 0) +
                a.mouth("open", y=CY + 36, w=44))
        return creature_body(GREEN, col) + bulge + head + face, 6, "bubbles"
    if kind == "penguin":
        head = paint(ellipse(c, CY + 10, 92, 94), NAVY)
        facep = paint(path("M 160,150 C 130,120 84,140 90,200 C 94,260 130,286 160,286 C 190,286 226,260 230,200 "
                           "C 236,140 190,120 160,150 Z"), WHITE, 0)
        face = cr_eyes(y=CY + 2, dx=30) + a.cheeks(y=CY + 36, dx=52) + paint(path("M 140,228 L 180,228 L 160,256 Z"), ORANGE, 5)
        return creature_body(NAVY, WHITE, paint(path("M 120,320 L 160,346 L 200,320 L 200,350 L 160,336 L 120,350 Z"), RED)) + head + facep + face, 6, "dots"
    if kind == "dino":
        col = GREEN
        spikes = "".join(paint(path(f"M {x - 22},{y + 16} L {x},{y - 26} L {x + 22},{y + 16} Z"), YELLOW)
                         for x, y in ((104, 118), (160, 96), (216, 118)))
        head = paint(path("M 70,190 C 64,110 256,110 250,190 C 262,230 250,286 160,288 C 70,286 58,230 70,190 Z"), col)
        face = (cr_eyes(y=CY - 8) + paint([ellipse(144, CY + 26, 5, 4), ellipse(176, CY + 26, 5, 4)], OUTLINE, 0) +
                a.cheeks(y=CY + 36, dx=64) + a.mouth("grin", y=CY + 50, w=34) +
                paint([circle(110, 150, 7), circle(214, 156, 6), circle(190, 140, 5)], LIME, 0))
        return creature_body(col, YELLOW) + spikes + head + face, 3, "stripes"
    if kind == "dragon":
        col = PURPLE
        wings = both(paint(path("M 70,330 L 20,270 L 36,320 L 10,316 L 40,360 Z"), TEAL))
        horns = both(paint(path("M 104,130 C 96,90 100,70 110,56 C 118,84 126,104 132,118 Z"), YELLOW))
        head = paint(ellipse(c, CY + 8, 92, 86), col)
        face = (paint(ellipse(c, CY + 46, 56, 34), shade(col, 1.5), 5) + cr_eyes(y=CY - 6) + a.cheeks(y=CY + 28, dx=66) +
                paint([ellipse(146, CY + 36, 6, 5), ellipse(174, CY + 36, 6, 5)], OUTLINE, 0) +
                line(f"M 132,{CY + 54} Q 160,{CY + 72} 188,{CY + 54}", 6) +
                paint([path(f"M 140,{CY + 58} L 146,{CY + 68} L 150,{CY + 60} Z"), path(f"M 180,{CY + 58} L 174,{CY + 68} L 170,{CY + 60} Z")], WHITE, 3))
        return wings + creature_body(col, shade(col, 1.5)) + horns + head + face, 5, "stars"
    if kind == "unicorn":
        col = WHITE
        mane = blob([circle(214, 120, 30), circle(244, 160, 28), circle(256, 206, 26), circle(256, 250, 24)], PINK) + \
            blob([circle(228, 144, 16), circle(246, 190, 14), circle(250, 232, 13)], SKY, 4)
        horn = paint(path("M 140,118 L 160,30 L 180,118 Z"), GOLD) + line("M 148,96 L 174,86", 4) + line("M 152,72 L 168,66", 4)
        ears = both(paint(path("M 88,140 L 86,84 L 124,118 Z"), col))
        head = paint(ellipse(c, CY + 6, 88, 88), col)
        face = (a.eyes("lashes", y=CY - 2, dx=32) + a.cheeks(y=CY + 28, dx=58) +
                paint(ellipse(c, CY + 50, 44, 30), PINK, 5) + paint([ellipse(146, CY + 46, 5, 6), ellipse(174, CY + 46, 5, 6)], OUTLINE, 0) +
                line(f"M 146,{CY + 64} Q 160,{CY + 72} 174,{CY + 64}", 5))
        return creature_body(col, None, paint(star_points(160, 392, 24), YELLOW)) + ears + head + mane + horn + face, 8, "stars"
    if kind == "robot":
        col = SILVER
        antenna = line("M 160,104 L 160,58", 7) + paint(circle(160, 52, 14), RED)
        head = paint(rect(70, 100, 180, 176, 40), col) + both(paint(rect(50, 160, 26, 56, 10), GREY))
        face = (paint(rect(92, 150, 136, 84, 24), NAVY, 5) +
                both(paint(circle(126, 186, 20), SKY, 0) + paint(circle(126, 186, 9), WHITE, 0)) +
                line("M 132,250 Q 160,266 188,250", 7) + paint([circle(96, 124, 6), circle(224, 124, 6)], GREY, 4))
        return creature_body(SKY, None, paint(rect(110, 360, 100, 60, 12), SILVER) +
                             paint([circle(136, 386, 9)], RED, 4) + paint([circle(160, 386, 9)], YELLOW, 4) + paint([circle(184, 386, 9)], GREEN, 4)) + \
            antenna + head + face, 6, "dots"
    if kind == "alien":
        col = LIME
        ants = both(line("M 120,116 L 96,52", 6) + paint(circle(94, 48, 13), PINK))
        head = paint(path("M 160,100 C 240,100 262,170 246,220 C 230,270 196,290 160,290 C 124,290 90,270 74,220 "
                          "C 58,170 80,100 160,100 Z"), col)
        face = (a.eyes("round", y=CY, dx=38) + paint(circle(160, CY - 52, 14), WHITE, 5) + paint(circle(160, CY - 50, 7), OUTLINE, 0) +
                a.cheeks(y=CY + 32, dx=60) + a.mouth("smile", y=CY + 50, w=22))
        return creature_body(PURPLE, None, paint(circle(160, 396, 26), YELLOW) + paint(star_points(160, 396, 14), ORANGE, 0)) + ants + head + face, 8, "stars"
    if kind == "monster":
        col = SKY
        fluff = [circle(c + 96 * math.cos(math.radians(k * 20)), CY + 8 + 92 * math.sin(math.radians(k * 20)), 22) for k in range(18)]
        horns = both(paint(path("M 104,124 C 96,96 100,80 112,66 C 118,90 128,106 136,116 Z"), YELLOW))
        head = horns + blob(fluff + [ellipse(c, CY + 8, 96, 92)], col)
        face = (paint(circle(160, CY - 8, 38), WHITE, FW) + paint(circle(164, CY - 2, 20), OUTLINE, 0) + paint(circle(172, CY - 10, 7), WHITE, 0) +
                a.cheeks(y=CY + 34, dx=58) + a.mouth("open", y=CY + 50, w=32) +
                paint([path(f"M 136,{CY + 47} L 142,{CY + 60} L 148,{CY + 48} Z"), path(f"M 184,{CY + 47} L 178,{CY + 60} L 172,{CY + 48} Z")], WHITE, 3))
        return creature_body(col, shade(col, 1.5)) + head + face, 4, "bubbles"
    if kind == "octopus":
        col = PINK
        arms = ["M 116,262 C 96,320 40,316 44,372 C 46,398 76,400 80,380",
                "M 204,262 C 224,320 280,316 276,372 C 274,398 244,400 240,380",
                "M 136,270 C 130,340 90,360 100,420",
                "M 184,270 C 190,340 230,360 220,420",
                "M 160,276 C 160,340 150,380 160,440"]
        tents = ("".join(line(d, 46, OUTLINE) for d in arms) + "".join(line(d, 32, col) for d in arms) +
                 paint([circle(x, y, 5) for x, y in ((60, 340), (52, 366), (260, 340), (268, 366), (118, 360),
                                                     (104, 396), (202, 360), (216, 396), (156, 380), (158, 410))],
                       shade(col, 1.4), 0))
        head = paint(path("M 62,236 C 40,70 280,70 258,236 C 258,300 62,300 62,236 Z"), col)
        face = (cr_eyes(y=CY + 14) + a.cheeks(y=CY + 44, dx=58) + a.mouth("open", y=CY + 52, w=24) +
                paint([circle(116, 140, 10), circle(200, 124, 13), circle(226, 168, 8)], shade(col, 1.35), 0))
        hat = paint(rect(104, 92, 112, 16, 8), NAVY) + paint(rect(122, 40, 76, 60, 10), NAVY) + paint(rect(122, 76, 76, 14), RED, 0)
        return tents + head + face + hat, 6, "bubbles"
    if kind == "elephant":
        col = PERIWINKLE
        ears = both(paint(ellipse(62, 190, 56, 74, -10), col) + paint(ellipse(66, 192, 36, 52, -10), PINK, 0))
        head = paint(ellipse(c, CY, 84, 90), col)
        trunk = paint(path("M 140,220 C 140,270 150,300 128,330 C 122,340 136,352 146,342 C 176,310 180,270 180,220 Z"), col)
        face = cr_eyes(y=CY - 14, dx=34) + a.cheeks(y=CY + 16, dx=56) + line("M 110,250 Q 122,262 134,256", 5) + line("M 186,256 Q 198,262 210,250", 5)
        return a.shirt(YELLOW, "bowtie", None, RED) + ears + head + trunk + face, 5, "dots"
    if kind == "mouse":
        col = SILVER
        ears = both(paint(circle(84, 118, 46), col) + paint(circle(84, 118, 30), PINK, 0))
        head = paint(ellipse(c, CY + 16, 84, 80), col)
        face = (cr_eyes(y=CY + 8, dx=30) + a.cheeks(y=CY + 40, dx=56) + paint(circle(160, CY + 40, 11), PINK, 5) +
                both(line("M 120,248 L 70,238", 4) + line("M 120,260 L 72,266", 4)) +
                line(f"M 146,{CY + 58} Q 160,{CY + 68} 174,{CY + 58}", 5))
        return creature_body(RED, None, paint([circle(100, 380, 8), circle(220, 380, 8), circle(160, 410, 8), circle(130, 350, 6), circle(190, 350, 6)], WHITE, 0)) + ears + head + face, 9, "hearts"
    if kind == "koala":
        col = GREY
        ears = both(blob([circle(78, 130, 40), circle(64, 150, 26)], col) + paint(circle(80, 136, 22), WHITE, 0))
        head = paint(ellipse(c, CY + 10, 90, 84), col)
        face = (cr_eyes(y=CY, dx=40) + a.cheeks(y=CY + 32, dx=62) + paint(ellipse(160, CY + 24, 22, 30), OUTLINE, 0) +
                paint(ellipse(154, CY + 14, 6, 8), GREY, 0) + line(f"M 146,{CY + 64} Q 160,{CY + 72} 174,{CY + 64}", 5))
        return creature_body(col, WHITE) + ears + head + face, 4, "stars"
    if kind == "tiger":
        col = ORANGE
        ears = both(paint(circle(90, 118, 26), col) + paint(circle(90, 118, 12), OUTLINE, 0))
        head = paint(ellipse(c, CY + 6, 92, 88), col)
        stripes = (paint([path("M 140,112 L 160,150 L 180,112 Z")], OUTLINE, 0) +
                   both(paint(path("M 70,170 L 110,182 L 72,196 Z"), OUTLINE, 0) + paint(path("M 72,216 L 104,220 L 76,236 Z"), OUTLINE, 0)))
        face = (paint(ellipse(c, CY + 44, 54, 34), WHITE, 0) + cr_eyes() + a.cheeks(y=CY + 28, dx=60) + snout_nose(PINK) + w_mouth())
        return creature_body(col, WHITE) + ears + head + stripes + face, 3, "stripes"
    if kind == "pig":
        col = ROSE
        ears = both(paint(path("M 82,150 L 76,86 L 132,120 Z"), col))
        head = paint(ellipse(c, CY + 8, 92, 86), col)
        face = (cr_eyes(y=CY - 6) + a.cheeks(y=CY + 26, dx=64, colour=PINK) +
                paint(ellipse(160, CY + 34, 34, 24), shade(col, 0.88)) + paint([ellipse(148, CY + 34, 6, 9), ellipse(172, CY + 34, 6, 9)], MOUTH, 0) +
                line(f"M 140,{CY + 66} Q 160,{CY + 78} 180,{CY + 66}", 5))
        return creature_body(SKY, None, a.shirt(SKY, "overalls", None, BLUE)) + ears + head + face, 6, "bubbles"
    if kind == "cow":
        col = WHITE
        horns = both(paint(path("M 96,128 C 80,110 78,90 84,74 C 96,90 110,104 120,112 Z"), CREAM))
        ears = both(paint(ellipse(62, 170, 32, 16, 20), col))
        head = paint(ellipse(c, CY + 6, 86, 90), col)
        spots = paint([ellipse(120, 150, 26, 20, 20), ellipse(212, 190, 18, 24)], OUTLINE, 0)
        face = (cr_eyes(y=CY - 6, dx=32) + paint(ellipse(c, CY + 52, 60, 36), PINK, 5) +
                paint([ellipse(140, CY + 48, 7, 9), ellipse(180, CY + 48, 7, 9)], MOUTH, 0) + line(f"M 144,{CY + 70} Q 160,{CY + 78} 176,{CY + 70}", 5))
        return creature_body(col, None, paint(circle(160, 372, 20), GOLD) + line("M 160,352 L 160,340", 5) +
                             paint([ellipse(80, 400, 30, 22), ellipse(240, 380, 24, 18)], OUTLINE, 0)) + horns + ears + head + spots + face, 3, "dots"
    if kind == "chick":
        col = YELLOW
        tuft = paint(path("M 150,112 C 140,70 160,60 164,96 C 170,66 192,70 172,112 Z"), col)
        head = paint(ellipse(c, CY + 24, 98, 96), col)
        face = (cr_eyes(y=CY + 6, dx=36) + a.cheeks(y=CY + 40, dx=64) +
                paint(path("M 140,232 L 180,232 L 160,258 Z"), ORANGE, 5) + line("M 140,232 L 180,232", 5))
        wings = both(paint(ellipse(70, 300, 26, 46, 30), shade(col, 0.9)))
        return creature_body(col) + tuft + head + wings + face, 3, "rays"
    if kind == "sheep":
        wool = [circle(c + 92 * math.cos(math.radians(k * 24)), CY - 10 + 84 * math.sin(math.radians(k * 24)), 30) for k in range(15)]
        head = blob(wool + [circle(c, CY - 10, 80)], WHITE)
        ears = both(paint(ellipse(70, 214, 30, 15, 20), CREAM))
        facep = paint(ellipse(c, CY + 28, 60, 70), CREAM)
        top = blob([circle(130, 150, 24), circle(160, 140, 26), circle(190, 150, 24)], WHITE, 5)
        face = cr_eyes(y=CY + 16, dx=28) + a.cheeks(y=CY + 48, dx=44) + snout_nose(BROWN, CY + 50) + line(f"M 148,{CY + 76} Q 160,{CY + 84} 172,{CY + 76}", 5)
        body = blob([path(a.TORSO)] + [circle(60 + k * 40, 350 + (k % 2) * 10, 30) for k in range(6)], WHITE)
        return body + ears + head + facep + top + face, 7, "bubbles"
    if kind == "raccoon":
        col = GREY
        ears = both(paint(path("M 82,150 L 84,84 L 134,120 Z"), col) + paint(path("M 94,134 L 96,102 L 120,120 Z"), OUTLINE, 0))
        head = paint(ellipse(c, CY + 8, 94, 86), col)
        mask = paint(path("M 80,186 C 110,166 140,176 160,192 C 180,176 210,166 240,186 C 236,220 200,226 160,214 C 120,226 84,220 80,186 Z"), OUTLINE, 0)
        face = (paint(ellipse(c, CY + 50, 46, 30), WHITE, 0) +
                both(paint(circle(124, CY, 12), WHITE, 0) + paint(circle(126, CY + 2, 6), OUTLINE, 0)) +
                snout_nose(OUTLINE, CY + 34) + w_mouth(CY + 52, open_=False) + a.cheeks(y=CY + 40, dx=70))
        return creature_body(GREEN, None, paint(path("M 100,340 C 120,360 200,360 220,340 L 224,356 C 200,380 120,380 96,356 Z"), YELLOW)) + ears + head + mask + face, 1, "stars"
    if kind == "hippo":
        col = LAVENDER
        ears = both(paint(circle(98, 112, 18), col) + paint(circle(98, 112, 8), PINK, 0))
        head = paint(ellipse(c, CY - 10, 80, 80), col)
        muzzle = paint(ellipse(c, CY + 56, 100, 56), shade(col, 1.25))
        face = (cr_eyes(y=CY - 20, dx=32) + paint([ellipse(124, CY + 36, 8, 10), ellipse(196, CY + 36, 8, 10)], OUTLINE, 0) +
                line(f"M 110,{CY + 74} Q 160,{CY + 96} 210,{CY + 74}", 6) + a.cheeks(y=CY + 60, dx=80))
        return creature_body(col, None, paint(path("M 130,330 L 190,330 L 160,356 Z"), YELLOW)) + ears + head + muzzle + face, 5, "bubbles"
    if kind == "giraffe":
        col = YELLOW
        horns = both(line("M 130,120 L 124,64", 10) + line("M 130,120 L 124,64", 4, col) + paint(circle(124, 60, 12), BROWN))
        ears = both(paint(ellipse(70, 156, 30, 14, 20), col))
        neckg = paint(rect(118, 250, 84, 200, 20), col) + paint([ellipse(140, 330, 16, 12), ellipse(182, 372, 14, 12), ellipse(144, 410, 14, 10)], BROWN, 0)
        head = paint(ellipse(c, CY, 80, 86), col)
        spots = paint([ellipse(120, 140, 16, 12), ellipse(206, 158, 12, 16), ellipse(104, 206, 10, 12)], BROWN, 0)
        face = (paint(ellipse(c, CY + 52, 56, 34), shade(col, 1.5), 5) + cr_eyes(y=CY - 4, dx=32) + a.cheeks(y=CY + 26, dx=54) +
                paint([ellipse(146, CY + 44, 5, 6), ellipse(174, CY + 44, 5, 6)], OUTLINE, 0) + line(f"M 146,{CY + 64} Q 160,{CY + 72} 174,{CY + 64}", 5))
        return paint(path(a.TORSO), TEAL) + neckg + horns + ears + head + spots + face, 5, "stripes"
    if kind == "hedgehog":
        spikes = []
        for k in range(13):
            ang = math.radians(-200 + k * 18)
            x0, y0 = c + 80 * math.cos(ang), CY + 10 + 80 * math.sin(ang)
            x1, y1 = c + 128 * math.cos(ang), CY + 10 + 128 * math.sin(ang)
            nx, ny = -math.sin(ang) * 22, math.cos(ang) * 22
            spikes.append(path(f"M {x0 + nx:.0f},{y0 + ny:.0f} L {x1:.0f},{y1:.0f} L {x0 - nx:.0f},{y0 - ny:.0f} Z"))
        back = blob(spikes + [circle(c, CY + 10, 92)], BROWN)
        head = paint(ellipse(c, CY + 24, 80, 74), CREAM)
        face = cr_eyes(y=CY + 16, dx=30) + a.cheeks(y=CY + 46, dx=52) + paint(circle(160, CY + 46, 10), OUTLINE, 0) + line(f"M 146,{CY + 66} Q 160,{CY + 76} 174,{CY + 66}", 5)
        return creature_body(ORANGE, CREAM) + back + head + face, 2, "dots"
    raise ValueError(kind)


CREATURES = ["cat", "robot", "bear", "unicorn", "dino", "bunny", "lion", "penguin", "fox", "monster",
             "panda", "frog", "owl", "dragon", "elephant", "mouse", "alien", "tiger", "koala", "octopus",
             "pig", "chick", "cow", "dog", "sheep", "monkey", "raccoon", "hippo", "giraffe", "hedgehog"]


def heroes():
    kids = costumes()
    out = []
    ci = 0
    ki = 0
    # alternate costumes and creatures, so that paging through the group keeps changing
    for k in range(66):
        take_creature = (k % 11) in (1, 3, 6, 8, 10) and ci < len(CREATURES)
        if take_creature or ki >= len(kids):
            body, tint, pat = creature(CREATURES[ci])
            ci += 1
        else:
            body, tint, pat = kids[ki]
            ki += 1
        out.append(card(body, tint, pat))
    return out
