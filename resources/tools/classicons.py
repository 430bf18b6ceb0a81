"""The 51 region class icons (classes 1 to 51; class 0 shows the application icon), 16 x 16 pixel art."""

import math

from pixelcanvas import Canvas, point_in_polygon

OUTLINE = (32, 28, 26)
WHITE = (255, 255, 255)
SHADOW = (0, 0, 0, 60)

# Steel, wood, gold and stone shades shared by several icons.
STEEL = {"W": WHITE, "g": (205, 210, 218), "G": (150, 156, 166), "d": (95, 100, 110), "K": OUTLINE}
WOOD = {"h": (214, 160, 98), "b": (164, 108, 52), "B": (112, 70, 30)}
GOLD = {"y": (255, 226, 90), "Y": (222, 170, 30), "o": (156, 104, 10)}
STONE = {"s": (196, 190, 178), "S": (150, 144, 134), "t": (106, 100, 92)}


def palette(*parts, **extra):
    merged = {"K": OUTLINE, "W": WHITE, "_": SHADOW}
    for part in parts:
        merged.update(part)
    merged.update(extra)
    return merged


def from_grid(rows, pal):
    assert len(rows) == 16, "icon needs 16 rows, has %d" % len(rows)
    for i, row in enumerate(rows):
        assert len(row) == 16, "row %d is %d wide: %r" % (i, len(row), row)
    canvas = Canvas(16, 16)
    canvas.grid(rows, pal)
    return canvas


def shades(base):
    """Highlight to outline shades of one colour: W H L M D O."""
    r, g, b = base

    def mix(t, towards):
        return tuple(int(round(c + (towards - c) * t)) for c in (r, g, b))

    return {
        "W": (255, 255, 255),
        "H": mix(0.55, 255),
        "L": mix(0.25, 255),
        "M": (r, g, b),
        "D": mix(0.35, 0),
        "O": mix(0.68, 0),
    }


# --- gems ---------------------------------------------------------------------------------------

GEM_BIG = [
    "................",
    "..OOOOOOOOOOOO..",
    ".OWHHLHLLMLMMDO.",
    "OWHLLLHLLMMLMDDO",
    "OHLLLLHLMMMLMDDO",
    "OHHHHHHLLLLLLLDO",
    "OLLLLLMMMMMDDDDO",
    ".OLLLLMMMMMDDDO.",
    "..OLLLMMMMDDDO..",
    "...OLLMMMMDDO...",
    "....OLLMMMDO....",
    ".....OLMMDO.....",
    "......OLDO......",
    ".......OO.......",
    "....________....",
    "................",
]

GEM_MEDIUM = [
    "................",
    "................",
    "................",
    "....OOOOOOOO....",
    "...OWHLHLMMDO...",
    "..OWHLLHLMMDDO..",
    "..OHHHHLLLLLDO..",
    "..OLLLMMMMDDDO..",
    "...OLLMMMMDDO...",
    "....OLMMMDDO....",
    ".....OLMMDO.....",
    "......OLDO......",
    ".......OO.......",
    ".....______.....",
    "................",
    "................",
]

GEM_SMALL = [
    "................",
    "................",
    "................",
    "................",
    "................",
    ".....OOOOOO.....",
    "....OWHLMMDO....",
    "....OHHLLLDO....",
    ".....OLMMDO.....",
    "......OLDO......",
    ".......OO.......",
    "......____......",
    "................",
    "................",
    "................",
    "................",
]


def gem(template, colour):
    return from_grid(template, palette(shades(colour)))


# --- stones -------------------------------------------------------------------------------------

STONE_SHAPE = [
    "................",
    "................",
    "................",
    "................",
    ".....OOOOOO.....",
    "...OOLLLLMMOO...",
    "..OLHHLLLMMMDO..",
    ".OLHWHLLMMMMDDO.",
    ".OLHHLLMMMMMDDO.",
    ".OLLLMMMMMMDDDO.",
    "..OMMMMMMMDDDO..",
    "...OODDDDDDOO...",
    "____OOOOOOOO____",
    "..____________..",
    "................",
    "................",
]


def stone(colour, outline=None):
    pal = palette(shades(colour))
    if outline is not None:
        pal["O"] = outline
    return from_grid(STONE_SHAPE, pal)


# --- coloured crosses ---------------------------------------------------------------------------

X_SHAPE = [
    "................",
    ".OOO........OOO.",
    "OHLMO......OLMDO",
    "OLHLMO....OLMMDO",
    ".OLHLMO..OLMMDO.",
    "..OLHLMOOLMMDO..",
    "...OLHLMLMMDO...",
    "....OLHLMMDO....",
    "....OLLMMMDO....",
    "...OLMMOOMMDO...",
    "..OLMMDOODMMDO..",
    ".OLMMDO..ODMMDO.",
    "OLMMDO....ODMMDO",
    "OLMDO......ODDDO",
    ".OOO........OOO.",
    "................",
]


def cross(colour):
    return from_grid(X_SHAPE, palette(shades(colour)))


# --- places -------------------------------------------------------------------------------------


def bank():
    return from_grid([
        ".......KK.......",
        ".....KKssKK.....",
        "...KKssyyssKK...",
        ".KKssssYYssssKK.",
        "KKKKKKKKKKKKKKKK",
        "KWWWWWWWWWWWWWWK",
        "KKKKKKKKKKKKKKKK",
        "KWSttWSttWSttWSK",
        "KWSttWSttWSttWSK",
        "KWSttWSttWSttWSK",
        "KWSttWSttWSttWSK",
        "KWSttWSttWSttWSK",
        "KKKKKKKKKKKKKKKK",
        "KssssssssssssssK",
        "KKKKKKKKKKKKKKKK",
        "................",
    ], palette(STONE, GOLD, t=(70, 64, 58)))


def dungeon():
    return from_grid([
        "....KKKKKKKK....",
        "..KKsSsSsSsSKK..",
        ".KSsKKKKKKKKsSK.",
        ".KsKxxxxxxxxKsK.",
        "KSsKxxxxxxxxKSsK",
        "KsSKxxxxxxxxKsSK",
        "KSsKxxxxxxxxKSsK",
        "KsSKxxxxxxxxKsSK",
        "KSsKxxxttxxxKSsK",
        "KsSKxxttttxxKsSK",
        "KSsKxSSSSSSxKSsK",
        "KsSKttttttttKsSK",
        "KSsKSSSSSSSSKSsK",
        "KsSttttttttttsSK",
        "KKKKKKKKKKKKKKKK",
        "................",
    ], palette(STONE, x=(12, 10, 14)))


def house():
    return from_grid([
        ".......KK..KK...",
        "......KrRK.KbK..",
        ".....KrrRRKKbK..",
        "....KrrrRRRKbK..",
        "...KrrrrRRRRKK..",
        "..KrrrrrRRRRRK..",
        ".KrrrrrrRRRRRRK.",
        "KKKKKKKKKKKKKKKK",
        ".KwwwwwwwwwwwwK.",
        ".KwKKKKwwKKKKwK.",
        ".KwKiiKwwKBBKwK.",
        ".KwKiiKwwKBBKwK.",
        ".KwKKKKwwKBhKwK.",
        ".KwwwwwwwKBBKwK.",
        ".KKKKKKKKKKKKKK.",
        "..____________..",
    ], palette(WOOD, r=(222, 72, 52), R=(160, 40, 30), w=(242, 226, 184), i=(120, 190, 240)))


SMALL_HOUSE = [
    "...KK...",
    "..KrRK..",
    ".KrrRRK.",
    "KrrrRRRK",
    "KKKKKKKK",
    ".KwwwwK.",
    ".KwwKwK.",
    ".KiwKwK.",
    ".KKKKKK.",
]


def village():
    canvas = Canvas(16, 16)
    base = palette(WOOD, w=(242, 226, 184), i=(120, 190, 240))
    canvas.grid(SMALL_HOUSE, dict(base, r=(176, 120, 70), R=(126, 80, 40)), 4, 1)
    canvas.grid(SMALL_HOUSE, dict(base, r=(222, 72, 52), R=(160, 40, 30)), 0, 6)
    canvas.grid(SMALL_HOUSE, dict(base, r=(70, 120, 210), R=(40, 76, 150)), 8, 6)
    for x in range(1, 15):
        canvas.put(x, 15, SHADOW)
    return canvas


def moongate():
    canvas = Canvas(16, 16)
    cx, cy, rx, ry = 7.5, 7.5, 5.6, 7.6
    for y in range(16):
        for x in range(16):
            d = math.hypot((x + 0.5 - 8) / rx, (y + 0.5 - 8) / ry)
            if d <= 1.0:
                if d > 0.82:
                    colour = (20, 40, 140)
                elif d > 0.6:
                    colour = (40, 100, 230)
                elif d > 0.35:
                    colour = (110, 170, 255)
                else:
                    colour = (215, 236, 255)
                canvas.put(x, y, colour)
    # a few sparkles on the rim
    for x, y in ((3, 3), (12, 5), (2, 11), (13, 12)):
        canvas.put(x, y, WHITE)
    return canvas


def nosehelm():
    return from_grid([
        "................",
        ".....KKKKKK.....",
        "...KKWgggggKK...",
        "..KWggggggGGdK..",
        ".KWgggggggGGGdK.",
        ".KgggggggGGGGdK.",
        ".KgggggggGGGGdK.",
        "KKYYYYYYYYYYYYKK",
        "KgoooooooooooodK",
        "KgGKKKKggKKKKGdK",
        "KgGKxxKgGKxxKGdK",
        "KgGKxxKgGKxxKGdK",
        "KgGK.KKgGKK.KGdK",
        "KgGK..KgdK..KGdK",
        "KKKK..KKKK..KKKK",
        "................",
    ], palette(STEEL, GOLD, x=(20, 20, 24)))


def pin():
    canvas = from_grid([
        "................",
        "........KKKK....",
        ".......KrrrrK...",
        "......KrWWrrRK..",
        "......KrWrrrRK..",
        "......KrrrrRRK..",
        ".......KrRRRK...",
        "......KKKKKK....",
        ".....KgGK.......",
        "....KgGK........",
        "...KgGK.........",
        "..KgGK..........",
        "..KGK...........",
        ".KK.............",
        ".K..............",
        "................",
    ], palette(STEEL, r=(232, 48, 40), R=(150, 20, 20)))
    return canvas


def guard_post():
    return from_grid([
        "......K.........",
        "......KrrrK.....",
        "......KrrrrK....",
        "......KrrK......",
        "..KKK.KKKK.KKK..",
        "..KsKKKsSKKKsK..",
        "..KsssssssssSK..",
        "..KKKKKKKKKKKK..",
        "...KssSsKsssK...",
        "...KsSsKxKssK...",
        "...KssSKxKssK...",
        "...KsSssKsssK...",
        "...KssKKKKsSK...",
        "...KsSKBBKssK...",
        "...KKKKKKKKKK...",
        "..____________..",
    ], palette(STONE, WOOD, r=(226, 40, 36), x=(20, 18, 22)))


def roundstone():
    canvas = Canvas(16, 16)
    stone_sprite = ["KKK", "KsK", "KSK", "KKK"]
    pal = palette(STONE)
    for k in range(8):
        a = 2 * math.pi * k / 8
        x = int(round(7.5 + 5.6 * math.cos(a) - 1))
        y = int(round(7.5 + 5.6 * math.sin(a) - 1.5))
        canvas.grid(stone_sprite, pal, x, y)
    canvas.grid(["KK", "KK"], {"K": (110, 150, 90)}, 7, 7)
    return canvas


def sextant():
    canvas = Canvas(16, 16)
    brass = (226, 178, 60)
    dark_brass = (150, 104, 24)
    for step in range(-30, 31):
        a = math.radians(step)
        x = int(math.floor(7.5 + 12 * math.sin(a)))
        y = int(math.floor(1.5 + 12 * math.cos(a)))
        canvas.put(x, y, brass)
        canvas.put(x, y + 1, dark_brass if step % 10 else WHITE)
    canvas.line(7, 1, 2, 11, brass)
    canvas.line(8, 1, 13, 11, brass)
    canvas.line(7, 2, 10, 13, (110, 110, 124))  # the index arm
    canvas.rect(9, 5, 14, 6, (120, 124, 136))  # the telescope
    canvas.rect(9, 5, 14, 5, (200, 204, 214))
    canvas.rect(7, 1, 8, 2, (150, 210, 245))  # the index mirror
    canvas.outline(OUTLINE)
    return canvas


# --- shops --------------------------------------------------------------------------------------


def shop_alchemist():
    return from_grid([
        "......KKKK......",
        "......KbhK......",
        ".....KKKKKK.....",
        "......KiiK......",
        "......KiiK......",
        ".....KiWiiK.....",
        "....KiWiiiiK....",
        "...KiWLLLLLLK...",
        "..KWLLLLLLLLLK..",
        "..KLHLLLHLLLMK..",
        "..KLLLLLLLLLMK..",
        "..KLLHLLLLLMMK..",
        "...KLLLLLLMMK...",
        "....KKMMMMKK....",
        ".....KKKKKK.....",
        "....________....",
    ], palette(WOOD, i=(210, 236, 246), L=(80, 210, 90), H=(190, 255, 190), M=(30, 140, 50)))


def shop_armour():
    return from_grid([
        "................",
        "..KKKK....KKKK..",
        ".KWggK....KggdK.",
        ".KWggKKKKKKggdK.",
        "..KWgggggggggK..",
        "...KWggggggGdK..",
        "...KWggGGggGdK..",
        "...KgggGGgggdK..",
        "...KggggggggdK..",
        "...KKKKKKKKKKK..",
        "...KYYYYoYYYYK..",
        "...KKKKKKKKKKK..",
        "..KWggGKKGgggdK.",
        "..KgggGK.KGggdK.",
        "..KKKKK...KKKKK.",
        "................",
    ], palette(STEEL, GOLD))


def shop_arrow():
    canvas = Canvas(16, 16)
    shaft = (150, 96, 40)
    for i in range(3, 13):
        canvas.put(i, 15 - i, shaft)
        canvas.put(i + 1, 15 - i, (104, 62, 22))
    # head, steel, top right
    canvas.grid([
        "..KKKK",
        ".KWggK",
        "..KgGK",
        ".KggdK",
        "KgK.KK",
        "KK....",
    ], palette(STEEL), 10, 0)
    # fletching, red and white, bottom left
    canvas.grid([
        "...KK...",
        "..KrWK..",
        ".KrWrK..",
        "KrWrK...",
        "KWrK.KK.",
        ".KK.KrK.",
        "...KrK..",
        "..KK....",
    ], palette(r=(220, 50, 40)), 0, 8)
    return canvas


def shop_artist():
    return from_grid([
        "..............KK",
        "....KKKKKK...KbK",
        "..KKppppppKKKbK.",
        ".KpprrpppppKbK..",
        ".KprrrpyypKbKp..",
        "KpppppyyyKbKpK..",
        "KpbbppppKbKppK..",
        "Kp..bppKWKpppK..",
        "Kp..bpKWKppggK..",
        "KpbbpppKpppggK..",
        ".KppiippppppK...",
        ".KpiiippKKKK....",
        "..KpppppK.......",
        "...KKKKK........",
        "................",
        "................",
    ], palette(WOOD, p=(236, 212, 160), r=(220, 40, 40), y=(250, 210, 40), i=(50, 100, 220),
               g=(40, 170, 70)))


def shop_baker():
    return from_grid([
        "................",
        "................",
        "................",
        "................",
        ".....KKKKKK.....",
        "...KKLLLLLLKK...",
        "..KLLHLLHLLLLK..",
        ".KLLHLLHLLHLLMK.",
        ".KLHLLHLLHLLMMK.",
        "KLLLLLLLLLLLMMMK",
        "KMLLLLLLLLLMMMDK",
        ".KMMMMMMMMMMMDK.",
        "..KKDDDDDDDDKK..",
        "....KKKKKKKK....",
        "...__________...",
        "................",
    ], palette(L=(226, 162, 72), H=(252, 228, 164), M=(186, 116, 40), D=(130, 76, 24), K=(72, 40, 14)))


def shop_bard():
    return from_grid([
        "............KKK.",
        "...........KBBBK",
        "..........KbbKK.",
        ".........KbbK...",
        "........KbbK....",
        "....KKKKbbK.....",
        "...KhhhKbK......",
        "..KhhhhhKhK.....",
        ".KhhhKKhhhK.....",
        ".KhhK..KhbK.....",
        ".KhhK..KhbK.....",
        ".KhhhKKhhbK.....",
        "..KhhhhhbbK.....",
        "...KbbbbbK......",
        "....KKKKK.......",
        "................",
    ], palette(WOOD))


def shop_bowyer():
    canvas = Canvas(16, 16)
    limb = (164, 104, 44)
    light = (222, 170, 104)
    for y in range(1, 15):
        t = (y - 0.5) / 14.0
        x = int(round(12 - 8.5 * math.sin(math.pi * t)))
        canvas.put(x, y, limb)
        canvas.put(x - 1, y, limb)
        canvas.put(x, y, light if 3 <= y <= 12 else limb)
    canvas.rect(3, 6, 4, 9, (96, 56, 22))  # the grip
    canvas.outline(OUTLINE)
    for y in range(1, 15):
        canvas.put(13, y, (236, 236, 226))
    return canvas


def shop_butcher():
    return from_grid([
        "................",
        "................",
        "................",
        "KKKKKKKKKKK.....",
        "KWWgggggKxKKKKKK",
        "KWggggggggKhhhhK",
        "KWggggggggKbWbWK",
        "KWggggggggKBBBBK",
        "KWggggggggKKKKKK",
        "KGgggggggGK.....",
        "KGGGGGGGGGK.....",
        "KWWWWWWWWWK.....",
        "KKKKKKKKKKK.....",
        ".__________.....",
        "................",
        "................",
    ], palette(STEEL, WOOD, x=(60, 60, 70)))


def shop_carpentry():
    return from_grid([
        "................",
        "................",
        "................",
        "................",
        ".KKKKK..........",
        "KhhhhhKKKKKKKKKK",
        "KhKKKhKWWWWggggK",
        "KhK.KhKgggggggGK",
        "KhK.KhKggggggGK.",
        "KhKKKhKgggggGK..",
        "KhhhhhKggggGK...",
        ".KhhhbKGGGGK....",
        "..KKKKKdKdK.....",
        ".......K.K......",
        "................",
        "................",
    ], palette(STEEL, WOOD))


def shop_cartographer():
    return from_grid([
        "................",
        "..KKKKKKKKKKKKK.",
        ".KhbKpppppppphbK",
        ".KhbKpgggpiiphbK",
        ".KhbKggggpiiphbK",
        ".KhbKpgrrpiiphbK",
        ".KhbKppprpiiphbK",
        ".KhbKpiiprrgphbK",
        ".KhbKpiiiprgphbK",
        ".KhbKpiiiXggphbK",
        ".KhbKppiiiggphbK",
        ".KhbKpppppppphbK",
        ".KhbKKKKKKKKKhbK",
        ".KKKK.......KKKK",
        "..____________..",
        "................",
    ], palette(WOOD, p=(240, 222, 170), g=(110, 170, 80), i=(100, 160, 220), r=(200, 40, 30),
               X=(200, 30, 30)))


def shop_healer():
    return from_grid([
        "................",
        ".....KKKKKK.....",
        "...KKWWWWWWKK...",
        "..KWWWKKKKWWgK..",
        ".KWWWWKrrKWWWgK.",
        ".KWWWWKrrKWWWgK.",
        "KWWKKKKrrKKKKWgK",
        "KWWKrrrrrrrrKWgK",
        "KWWKrrrrrrrrKWgK",
        "KWWKKKKrrKKKKggK",
        ".KWWWWKrrKWWggK.",
        ".KWWWWKrrKWgggK.",
        "..KgWWKKKKgggK..",
        "...KKggggggKK...",
        ".....KKKKKK.....",
        "................",
    ], palette(g=(200, 206, 214), r=(224, 36, 36)))


def shop_inn():
    return from_grid([
        "................",
        "................",
        "KK..............",
        "KbK.............",
        "KbK.............",
        "KbKKKK..........",
        "KbKWWWK.........",
        "KbKWWgKKKKKKKKK.",
        "KbKKKKrrrrrrrrRK",
        "KbKrrrrrrrrrrrRK",
        "KbKrrrrrrrrrrRRK",
        "KbKKKKKKKKKKKKKK",
        "KbbbbbbbbbbbbbbK",
        "KbKKKKKKKKKKKKbK",
        "KKK..........KKK",
        "................",
    ], palette(WOOD, r=(70, 110, 210), R=(40, 70, 150), g=(210, 210, 220)))


def shop_jeweller():
    return from_grid([
        "......KKKK......",
        ".....KiHiiK.....",
        "....KiHiiiiK....",
        "....KiiiiiDK....",
        ".....KiiiDK.....",
        "....KKKKKKKK....",
        "...KyYKKKKYoK...",
        "..KyYK....KYoK..",
        ".KyYK......KYoK.",
        ".KyK........KoK.",
        ".KyK........KoK.",
        ".KyYK......KYoK.",
        "..KyYK....KYoK..",
        "...KYYKKKKYoK...",
        "....KKooooKK....",
        "......KKKK......",
    ], palette(GOLD, i=(70, 140, 250), H=(200, 230, 255), D=(30, 70, 170)))


def shop_magic():
    return from_grid([
        "..........KK....",
        ".........KiiK...",
        "........KiiIK...",
        "........KiyIK...",
        ".......KiiiIK...",
        ".......KiiiIK...",
        "......KyiiiIIK..",
        "......KiiiyIIK..",
        ".....KiiyiiIIK..",
        ".....KiiiiiIIIK.",
        "....KyyyyyyyyyK.",
        "KKKKKYYYYYYYYYKK",
        "KiiiiiiiiiiiiiIK",
        ".KKiiiiiiiiiIKK.",
        "...KKKKKKKKKK...",
        "................",
    ], palette(GOLD, i=(70, 60, 200), I=(40, 30, 130)))


def shop_provisioner():
    return from_grid([
        "......KK.KK.....",
        ".....KhhKhhK....",
        "......KhhhK.....",
        ".......KbK......",
        "......KrrrK.....",
        ".....KhhhhbK....",
        "....KhhhhhhbK...",
        "...KhhhhhhhbbK..",
        "..KhhhhhhhhhbbK.",
        "..KhhKKKhhhhbbK.",
        "..KhhKKhhhhhbbK.",
        "..KhhKhhhhhhbbK.",
        "..KhhhhhhhhbbbK.",
        "...KbbbbbbbbbK..",
        "....KKKKKKKKK...",
        "...__________...",
    ], palette(r=(180, 40, 30), h=(222, 192, 130), b=(170, 134, 76)))


def shop_ship():
    return from_grid([
        ".......K........",
        ".......KrrK.....",
        ".......K........",
        "......KKK.......",
        ".....KWWWK......",
        "....KWWWWgK.....",
        "...KWWWWWWgK....",
        "..KWWWWWWWWgK...",
        "..KKKKKKKKKKKK..",
        ".......K........",
        "KKKKKKKKKKKKKKKK",
        "KhhhhhhhhhhhhhhK",
        ".KbbbbbbbbbbbbK.",
        "..KBBBBBBBBBBK..",
        "wiwwiiwwwiiwwiiw",
        "iiiiiiiiiiiiiiii",
    ], palette(WOOD, g=(200, 200, 210), r=(220, 40, 40), w=(150, 200, 250), i=(50, 110, 210)))


def shop_smith():
    return from_grid([
        "................",
        "................",
        "................",
        "...KKKKKKKKKKKK.",
        "KKKWWWggggggggK.",
        ".KGggggggggggGK.",
        "..KKGGGGGGGGGdK.",
        "....KKGGGGGdKK..",
        "......KGGGdK....",
        "......KGGGdK....",
        ".....KGGGGGdK...",
        "...KKgGGGGGGdKK.",
        "...KdddddddddddK",
        "...KKKKKKKKKKKK.",
        "..____________..",
        "................",
    ], palette(STEEL))


def shop_stable():
    return from_grid([
        "................",
        "..KKKK....KKKK..",
        ".KgGdK....KgGdK.",
        ".KgGdK....KgGdK.",
        "KgKGdK....KgKdK.",
        "KgGGdK....KgGGdK",
        "KgGKdK....KgKGdK",
        "KgGGdK....KgGGdK",
        "KggGGdK..KgGGddK",
        ".KgKGGdKKgGKGdK.",
        ".KggGGGggGGGddK.",
        "..KggGGGGGGddK..",
        "...KKgGGGGdKK...",
        ".....KKKKKK.....",
        "................",
        "................",
    ], palette(STEEL))


def shop_tailor():
    return from_grid([
        "...........KK...",
        "..........KWK...",
        "...KKKKKKKWK....",
        "..KhhhhhhKWKK...",
        "...KKKKKKWK.....",
        "....KrrrWrK.....",
        "....KRrWrrK.....",
        "....KrWrRrK.....",
        "....KWrrrRK.....",
        "...KWrRrrrK.....",
        "..KWKKKKKK......",
        ".KWKhhhhhhK.....",
        "KWK.KKKKKK......",
        "KK..............",
        "................",
        "................",
    ], palette(WOOD, r=(214, 40, 60), R=(150, 20, 40), W=(220, 224, 232)))


def shop_tavern():
    return from_grid([
        "................",
        "...KKKKKKK......",
        "..KWWWWWWWK.....",
        ".KWWWWWWWWWK....",
        ".KWWWgWWWgWK....",
        ".KbWgKbhWgbK....",
        ".KbhyyyyyybKKK..",
        ".KbhyyyyyybKbbK.",
        ".KbhyyyyyybK.bK.",
        ".KbhyyyyyybK.bK.",
        ".KbhyyyyyybKbbK.",
        ".KbhyyyyyybKKK..",
        ".KbhhhhhhhbK....",
        ".KBBBBBBBBBK....",
        "..KKKKKKKKK.....",
        "..__________....",
    ], palette(WOOD, y=(244, 188, 50), g=(220, 220, 210)))


def shop_tinker():
    canvas = Canvas(16, 16)
    light = (190, 196, 206)
    mid = (140, 146, 158)
    dark = (90, 94, 104)
    for y in range(16):
        for x in range(16):
            dx = x + 0.5 - 8
            dy = y + 0.5 - 8
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            tooth = math.cos(8 * a) > 0.25
            outer = 7.4 if tooth else 5.6
            if 2.1 < r <= outer:
                shade = light if dx + dy < -2 else (dark if dx + dy > 3 else mid)
                canvas.put(x, y, shade)
    canvas.outline(OUTLINE)
    return canvas


def shrine():
    return from_grid([
        ".....KKKKKK.....",
        "....KyyyyyyK....",
        "...KyYKKKKyYK...",
        "...KyK....KYK...",
        "...KyK....KYK...",
        "...KyYK..KyYK...",
        "....KyYKKyYK....",
        "KKKKKKyYYYKKKKKK",
        "KyyyyyyyyyyYYYYK",
        "KKKKKKyyYYKKKKKK",
        ".....KyyYoK.....",
        ".....KyyYoK.....",
        ".....KyyYoK.....",
        ".....KyyYoK.....",
        ".....KKKKKK.....",
        "...__________...",
    ], palette(GOLD))


def shrine_3d():
    return from_grid([
        "......KKKK......",
        ".....KyYYoK.....",
        ".....KyKKoK.....",
        ".....KyYYoK.....",
        "...KKKKyoKKKK...",
        "...KyyyyYYYoK...",
        "...KKKKyoKKKK...",
        "......KyoK......",
        "..KKKKKKKKKKKK..",
        ".KssssssssssSK..",
        "KssssssssssSSK..",
        "KKKKKKKKKKKKtK..",
        "KSSSSSSSSSSKtK..",
        "KSSSSSSSSSSKtK..",
        "KSSSSSSSSSSKK...",
        "KKKKKKKKKKKK....",
    ], palette(GOLD, STONE))


def sign():
    return from_grid([
        "KKKKKKKKKKKKKKKK",
        "KbhhhhhhhhhhhhbK",
        "KbKKKKKKKKKKKKKK",
        "KbK..K......K...",
        "KbK..K......K...",
        "KbK.KKKKKKKKKK..",
        "KbK.KhhhhhhhhbK.",
        "KbK.KhKKKKKKhbK.",
        "KbK.KhhhhhhhhbK.",
        "KbK.KhKKKKKhhbK.",
        "KbK.KhhhhhhhhbK.",
        "KbK.KbbbbbbbbbK.",
        "KbK.KKKKKKKKKKK.",
        "KbK.............",
        "KBK.............",
        "KKK.............",
    ], palette(WOOD))


def star():
    points = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = 7.6 if k % 2 == 0 else 3.1
        points.append((8 + r * math.cos(a), 8.4 + r * math.sin(a)))
    canvas = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            if point_in_polygon(points, x + 0.5, y + 0.5):
                colour = (255, 232, 80) if x + 0.5 < 8 + (y - 8) * 0.2 else (236, 180, 20)
                canvas.put(x, y, colour)
    canvas.outline((150, 96, 0))
    return canvas


def training_dummy():
    return from_grid([
        "......KKKK......",
        ".....KhhhbK.....",
        ".....KhKKbK.....",
        ".....KhhhbK.....",
        "KKKKKKKbKKKKKKKK",
        "KbbbbbbbbbbbbbbK",
        "KKKKKhhhhhbKKKKK",
        "....KhrrrrhK....",
        "....KhrWWrhK....",
        "....KhrrrrhK....",
        "....KhhhhhbK....",
        ".....KKbbKK.....",
        "......KbbK......",
        "......KbbK......",
        "...KKKKBBKKKK...",
        "...KBBBBBBBBK...",
    ], palette(WOOD, h=(228, 200, 110), r=(210, 40, 36)))


def class_icons():
    """(class number, string of the class, image) for classes 1 to 51, in order."""
    return [
        (1, "Bank", bank()),
        (2, "Dungeon", dungeon()),
        (3, "gembig", gem(GEM_BIG, (120, 220, 240))),
        (4, "gemblue", gem(GEM_MEDIUM, (40, 90, 230))),
        (5, "gemgreen", gem(GEM_MEDIUM, (30, 170, 60))),
        (6, "gemorange", gem(GEM_MEDIUM, (240, 120, 20))),
        (7, "gemsmall", gem(GEM_SMALL, (220, 30, 70))),
        (8, "House", house()),
        (9, "Moongate", moongate()),
        (10, "nosehelm", nosehelm()),
        (11, "pin", pin()),
        (12, "Guard Post", guard_post()),
        (13, "Roundstone", roundstone()),
        (14, "Sextant", sextant()),
        (15, "shopAlchem", shop_alchemist()),
        (16, "shopArmour", shop_armour()),
        (17, "shopArrow", shop_arrow()),
        (18, "shopArtist", shop_artist()),
        (19, "shopBaker", shop_baker()),
        (20, "shopBard", shop_bard()),
        (21, "shopBowyer", shop_bowyer()),
        (22, "shopButcher", shop_butcher()),
        (23, "shopCarpentry", shop_carpentry()),
        (24, "shopCartog", shop_cartographer()),
        (25, "shopHeal", shop_healer()),
        (26, "shopInn", shop_inn()),
        (27, "shopJewel", shop_jeweller()),
        (28, "shopMagic", shop_magic()),
        (29, "shopProvision", shop_provisioner()),
        (30, "shopShip", shop_ship()),
        (31, "shopSmith", shop_smith()),
        (32, "shopStable", shop_stable()),
        (33, "shopTailor", shop_tailor()),
        (34, "shopTavern", shop_tavern()),
        (35, "shopTinker", shop_tinker()),
        (36, "Shrine", shrine()),
        (37, "Shrine_3d", shrine_3d()),
        (38, "Sign", sign()),
        (39, "Star", star()),
        (40, "stoneblack", stone((64, 64, 72), (8, 8, 10))),
        (41, "stoneblue", stone((50, 100, 210))),
        (42, "stonegreen", stone((40, 160, 70))),
        (43, "stonepurple", stone((140, 60, 190))),
        (44, "stonered", stone((210, 40, 40))),
        (45, "stonewhite", stone((228, 228, 232), (110, 110, 118))),
        (46, "stoneyellow", stone((240, 210, 40))),
        (47, "traindummy", training_dummy()),
        (48, "Village", village()),
        (49, "xblue", cross((50, 100, 230))),
        (50, "xgrey", cross((150, 150, 156))),
        (51, "xorange", cross((244, 130, 20))),
    ]
