"""The application icon, the list window icon, the object cursor and the toolbar buttons."""

import math

from classicons import OUTLINE, WHITE, from_grid, palette
from pixelcanvas import Canvas, point_in_polygon

# --- application icon: a folded map with a compass rose -----------------------------------------

MAP_TOP = [(0.04, 0.18), (0.36, 0.10), (0.64, 0.18), (0.96, 0.10)]
MAP_BOTTOM = [(0.96, 0.82), (0.64, 0.90), (0.36, 0.82), (0.04, 0.90)]
LAND_WEST = [(0.08, 0.30), (0.22, 0.20), (0.40, 0.26), (0.50, 0.40), (0.40, 0.52), (0.46, 0.68), (0.30, 0.80),
             (0.12, 0.74), (0.07, 0.52)]
LAND_EAST = [(0.58, 0.24), (0.78, 0.16), (0.93, 0.22), (0.93, 0.38), (0.70, 0.40), (0.60, 0.34)]
COMPASS = (0.70, 0.66, 0.25)


def grown(points, amount):
    """The polygon pushed out from its centre by amount (in unit coordinates)."""
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    out = []
    for x, y in points:
        d = math.hypot(x - cx, y - cy)
        out.append((x + (x - cx) / d * amount, y + (y - cy) / d * amount))
    return out


# At 16 pixels the map is drawn pixel by pixel: a scaled drawing would blur the compass away.
APP_ICON_16 = [
    "................",
    "KKKKKK....KKKKKK",
    "KiiiiKKKKKKiiiiK",
    "KiggiIIIIIIiggiK",
    "KigggGGIIIIgggiK",
    "KigggGGGIIIiggiK",
    "KiiggGGGGIIiiiiK",
    "KiiggGGGIIIiiiiK",
    "KiiigGIIKKKKiiiK",
    "KiiggIIKwrrwKiiK",
    "KiiggIKwwrrwwKiK",
    "KiiiiIKnnYYnnKiK",
    "KKKKKKKnnYYnnKKK",
    "......KwwddwwK..",
    ".......KwddwK...",
    "........KKKK....",
]


def app_icon(size):
    if size == 16:
        return from_grid(APP_ICON_16, palette(
            K=(70, 46, 20), i=(120, 180, 230), I=(96, 150, 200), g=(96, 170, 72), G=(76, 140, 56),
            w=(250, 244, 220), r=(220, 30, 30), d=(40, 40, 60), n=(110, 110, 120), Y=(230, 190, 60)))
    canvas = Canvas(size, size)
    s = float(size)
    samples = 4 if size >= 48 else 6
    border = max(1.0, s / 32.0) / s  # the outline is about one pixel at 32
    paper = MAP_TOP + MAP_BOTTOM
    outer = grown(paper, border * 1.4)

    def unit(fn):
        return lambda x, y: fn(x / s, y / s)

    canvas.fill_shape(unit(lambda x, y: point_in_polygon(outer, x, y)), (70, 46, 20), samples=samples)
    canvas.fill_shape(unit(lambda x, y: point_in_polygon(paper, x, y)), (120, 180, 230), samples=samples)
    # land, darker on the middle fold so the map reads as folded
    for land in (LAND_WEST, LAND_EAST):
        canvas.fill_shape(unit(lambda x, y, land=land: point_in_polygon(paper, x, y) and point_in_polygon(land, x, y)),
                          (96, 170, 72), samples=samples)
    canvas.fill_shape(unit(lambda x, y: point_in_polygon(paper, x, y) and 0.36 <= x < 0.64), (0, 0, 40, 60),
                      samples=samples)
    if size >= 32:
        for fold in (0.36, 0.64):
            canvas.fill_shape(unit(lambda x, y, f=fold: point_in_polygon(paper, x, y) and abs(x - f) < border * 0.5),
                              (60, 60, 80, 120), samples=samples)
        # a red route over the western land
        route = [(0.16, 0.34), (0.26, 0.44), (0.22, 0.58), (0.34, 0.68)]
        for (x0, y0), (x1, y1) in zip(route, route[1:]):
            steps = 6
            for k in range(steps):
                if k % 2:
                    continue
                a = k / steps
                b = (k + 1) / steps
                canvas.thick_line((x0 + (x1 - x0) * a) * s, (y0 + (y1 - y0) * a) * s, (x0 + (x1 - x0) * b) * s,
                                  (y0 + (y1 - y0) * b) * s, max(1.0, s / 24.0), (200, 30, 30), samples)
    # compass rose
    cx, cy, r = COMPASS
    canvas.ellipse(cx * s, cy * s, r * s + border * s, r * s + border * s, (70, 46, 20), samples)
    canvas.ellipse(cx * s, cy * s, r * s, r * s, (250, 244, 220), samples)
    if size >= 32:
        canvas.ring(cx * s, cy * s, r * s * 0.86, r * s * 0.80, (180, 140, 60), samples)
    tip = r * 0.92
    waist = r * 0.22
    north = [(cx, cy - tip), (cx + waist, cy), (cx - waist, cy)]
    south = [(cx, cy + tip), (cx - waist, cy), (cx + waist, cy)]
    east = [(cx + tip, cy), (cx, cy + waist), (cx, cy - waist)]
    west = [(cx - tip, cy), (cx, cy - waist), (cx, cy + waist)]
    for points, colour in ((east, (90, 90, 100)), (west, (90, 90, 100)), (south, (40, 40, 60)),
                           (north, (220, 30, 30))):
        canvas.polygon([(x * s, y * s) for x, y in points], colour, samples)
    canvas.ellipse(cx * s, cy * s, waist * s * 0.6, waist * s * 0.6, (230, 190, 60), samples)
    return canvas


# --- icon of the list windows: a list of regions with their icons -------------------------------


def window_icon(scale):
    size = 16 * scale
    canvas = Canvas(size, size)

    def box(x0, y0, x1, y1, colour):
        canvas.rect(x0 * scale, y0 * scale, (x1 + 1) * scale - 1, (y1 + 1) * scale - 1, colour)

    box(1, 0, 14, 15, OUTLINE)
    box(2, 1, 13, 14, (250, 246, 232))
    box(2, 1, 13, 2, (60, 100, 180))
    rows = [(0, (240, 190, 40)), (1, (220, 50, 40)), (1, (60, 120, 230)), (0, (240, 190, 40)), (1, (40, 160, 70))]
    for i, (indent, colour) in enumerate(rows):
        y = 4 + i * 2
        x = 3 + indent * 2
        if indent:
            box(x - 1, y, x - 1, y, (150, 150, 160))
        box(x, y, x + 1, y + 1 if scale > 1 else y, colour)
        box(x + 3, y, 12, y, (120, 120, 130))
    return canvas


# --- cursor over objects ------------------------------------------------------------------------

CURSOR_HOT_SPOT = (15, 15)


def object_cursor():
    canvas = Canvas(32, 32)
    hx, hy = CURSOR_HOT_SPOT
    black = (0, 0, 0)
    for d in range(4, 13):
        for sign in (-1, 1):
            canvas.put(hx + sign * d, hy, black)
            canvas.put(hx, hy + sign * d, black)
    for step in range(360):
        a = math.radians(step)
        canvas.pixels[int(round(hy + 7 * math.sin(a)))][int(round(hx + 7 * math.cos(a)))] = (0, 0, 0, 255)
    canvas.put(hx, hy, black)
    canvas.outline(WHITE)
    return canvas


# --- toolbar ------------------------------------------------------------------------------------

TOOLBAR_PALETTE = palette(
    g=(200, 200, 208), G=(140, 140, 150), d=(90, 90, 100), y=(250, 214, 90), Y=(210, 160, 40), o=(150, 100, 20),
    b=(60, 100, 200), B=(30, 60, 140), h=(190, 140, 80), H=(130, 84, 40), r=(210, 40, 40))


def toolbar_images():
    grids = {
        "new": [
            "................",
            "..KKKKKKKK......",
            "..KWWWWWWKK.....",
            "..KWWWWWWKgK....",
            "..KWWWWWWKKKK...",
            "..KWWWWWWWWWK...",
            "..KWWWWWWWWWK...",
            "..KWWWWWWWWWK...",
            "..KWWWWWWWWWK...",
            "..KWWWWWWWWWK...",
            "..KWWWWWWWWWK...",
            "..KWWWWWWWWWK...",
            "..KWWWWWWWWWK...",
            "..KWWWWWWWWWK...",
            "..KKKKKKKKKKK...",
            "................",
        ],
        "open": [
            "................",
            "................",
            ".KKKK...........",
            "KyyyyK..........",
            "KyWWWyKKKKKK....",
            "KyWyyyyyyyyK....",
            "KyWyyKKKKKKKKKKK",
            "KyWyKYYYYYYYYYYK",
            "KyyKYYYYYYYYYYK.",
            "KyyKYYYYYYYYYYK.",
            "KyKYYYYYYYYYYK..",
            "KyKYYYYYYYYYYK..",
            "KKYYYYYYYYYYK...",
            "KKKKKKKKKKKKK...",
            "................",
            "................",
        ],
        "save": [
            "................",
            ".KKKKKKKKKKKKKK.",
            ".KbKggggggKdKbK.",
            ".KbKggggggKdKbK.",
            ".KbKggggggggKbK.",
            ".KbKggggggggKbK.",
            ".KbbKKKKKKKKbbK.",
            ".KbbbbbbbbbbbbK.",
            ".KbKKKKKKKKKKbK.",
            ".KbKWWWWWWWWKbK.",
            ".KbKWGGGGGGWKbK.",
            ".KbKWWWWWWWWKbK.",
            ".KbKWGGGGGGWKbK.",
            ".KBKWWWWWWWWKBK.",
            ".KKKKKKKKKKKKKK.",
            "................",
        ],
        "cut": [
            "................",
            "....K.....K.....",
            "....KK...KK.....",
            "....KgK.KgK.....",
            ".....KgKgK......",
            ".....KgKgK......",
            "......KgK.......",
            "......KdK.......",
            ".....KrKrK......",
            "....KrKKKrK.....",
            "..KKrK...KrKK...",
            ".KrrrK...KrrrK..",
            "KrK.Kr..rK.KrK..",
            "KrK.Kr..rK.KrK..",
            ".KrrK....KrrK...",
            "..KK......KK....",
        ],
        "copy": [
            "KKKKKKK.........",
            "KWWWWWKK........",
            "KWGGGWKgK.......",
            "KWWWWWKKKK......",
            "KWGGKKKKKKK.....",
            "KWWWKWWWWWKK....",
            "KWGGKWGGGWKgK...",
            "KWWWKWWWWWKKKK..",
            "KWGGKWGGGGGGWK..",
            "KWWWKWWWWWWWWK..",
            "KKKKKWGGGGGGWK..",
            "....KWWWWWWWWK..",
            "....KWGGGGGGWK..",
            "....KWWWWWWWWK..",
            "....KKKKKKKKKK..",
            "................",
        ],
        "paste": [
            ".....KKKKK......",
            "..KKKKgggKKKK...",
            ".KhhKggggGKhhK..",
            ".KhhKKKKKKKhhK..",
            ".KhhhhhhhhhhhK..",
            ".KhhhhKKKKKKKKK.",
            ".KhhhhKWWWWWWKK.",
            ".KhhhhKWGGGGWKgK",
            ".KhhhhKWWWWWKKKK",
            ".KhhhhKWGGGGGGWK",
            ".KhhhhKWWWWWWWWK",
            ".KhhhhKWGGGGGGWK",
            ".KHHHHKWWWWWWWWK",
            "..KKKKKWGGGGGGWK",
            "......KWWWWWWWWK",
            "......KKKKKKKKKK",
        ],
        "print": [
            "................",
            "....KKKKKKKK....",
            "....KWWWWWWK....",
            "....KWGGGGWK....",
            "....KWWWWWWK....",
            "..KKKKKKKKKKKK..",
            ".KggggggggggggK.",
            "KggggggggggrgggK",
            "KGGGGGGGGGGGGGGK",
            "KGGKKKKKKKKKKGGK",
            "KGKWWWWWWWWWWKGK",
            "KdKWGGGGGGGGWKdK",
            "KKKWWWWWWWWWWKKK",
            "...KKKKKKKKKK...",
            "................",
            "................",
        ],
        "about": [
            "................",
            ".....KKKKKK.....",
            "...KKbbbbbbKK...",
            "..KbbbWWWWbbBK..",
            ".KbbbWWKKWWbbBK.",
            ".KbbbKKbbWWbbBK.",
            "KbbbbbbbbWWbbbBK",
            "KbbbbbbbWWbbbbBK",
            "KbbbbbbWWbbbbbBK",
            "KbbbbbbWWbbbbbBK",
            ".KbbbbbbbbbbbBK.",
            ".KbbbbbWWbbbbBK.",
            "..KbbbbWWbbbBK..",
            "...KKbbbbbBKK...",
            ".....KKKKKK.....",
            "................",
        ],
    }
    return [(name, from_grid(rows, TOOLBAR_PALETTE)) for name, rows in grids.items()]
