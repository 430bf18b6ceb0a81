"""A small RGBA canvas for drawing the program's icons: pixel-art grids, pixel shapes, supersampled
vector shapes for the large sizes, and a PNG writer (zlib + struct, no imaging library needed)."""

import math
import struct
import zlib


def blend(dst, src):
    """Source-over compositing of two straight-alpha RGBA tuples."""
    sa = src[3] / 255.0
    da = dst[3] / 255.0
    oa = sa + da * (1.0 - sa)
    if oa <= 0.0:
        return (0, 0, 0, 0)
    out = []
    for i in range(3):
        out.append(int(round((src[i] * sa + dst[i] * da * (1.0 - sa)) / oa)))
    out.append(int(round(oa * 255.0)))
    return tuple(out)


def point_in_polygon(points, x, y):
    """Even-odd rule."""
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[(0, 0, 0, 0) for _ in range(width)] for _ in range(height)]

    def put(self, x, y, colour):
        """Paints one pixel over what is there (colour is RGB or RGBA)."""
        if 0 <= x < self.width and 0 <= y < self.height:
            if len(colour) == 3:
                colour = (colour[0], colour[1], colour[2], 255)
            self.pixels[y][x] = blend(self.pixels[y][x], colour)

    def put_coverage(self, x, y, colour, coverage):
        if coverage <= 0.0:
            return
        alpha = colour[3] if len(colour) == 4 else 255
        self.put(x, y, (colour[0], colour[1], colour[2], int(round(alpha * min(coverage, 1.0)))))

    def doubled(self):
        """The same picture at twice the size, each pixel a 2 x 2 square: pixel art for a screen of
        device pixel ratio 2 that stays sharp."""
        big = Canvas(self.width * 2, self.height * 2)
        big.pixels = [[row[x // 2] for x in range(self.width * 2)] for row in self.pixels for _ in (0, 1)]
        return big

    # --- pixel art -------------------------------------------------------------------------------

    def grid(self, rows, palette, x0=0, y0=0):
        """Stamps a grid of characters; '.' and ' ' are transparent, every other character must be
        in the palette."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch in ". ":
                    continue
                if ch not in palette:
                    raise KeyError("colour %r not in palette" % ch)
                self.put(x0 + dx, y0 + dy, palette[ch])

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the pixels x0..x1, y0..y1 (inclusive)."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        """A one-pixel Bresenham line between two pixel centres."""
        dx = abs(x1 - x0)
        dy = -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.put(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def outline(self, colour):
        """Adds a one-pixel outline (4-neighbourhood) around every opaque pixel, on transparent pixels
        only."""
        opaque = [[self.pixels[y][x][3] >= 128 for x in range(self.width)] for y in range(self.height)]
        for y in range(self.height):
            for x in range(self.width):
                if opaque[y][x] or self.pixels[y][x][3] > 0:
                    continue
                for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                    if 0 <= nx < self.width and 0 <= ny < self.height and opaque[ny][nx]:
                        self.put(x, y, colour)
                        break

    # --- supersampled vector shapes --------------------------------------------------------------

    def fill_shape(self, inside, colour, bbox=None, samples=4):
        """Fills every pixel with the share of its samples for which inside(x, y) holds (x, y in
        pixel units, pixel (i, j) covering [i, i + 1) x [j, j + 1))."""
        if bbox is None:
            x0, y0, x1, y1 = 0, 0, self.width, self.height
        else:
            x0 = max(0, int(math.floor(bbox[0])))
            y0 = max(0, int(math.floor(bbox[1])))
            x1 = min(self.width, int(math.ceil(bbox[2])))
            y1 = min(self.height, int(math.ceil(bbox[3])))
        step = 1.0 / samples
        total = samples * samples
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(px + (sx + 0.5) * step, py + (sy + 0.5) * step):
                            hits += 1
                if hits:
                    self.put_coverage(px, py, colour, hits / total)

    def polygon(self, points, colour, samples=4):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        bbox = (min(xs), min(ys), max(xs) + 1, max(ys) + 1)
        self.fill_shape(lambda x, y: point_in_polygon(points, x, y), colour, bbox, samples)

    def ellipse(self, cx, cy, rx, ry, colour, samples=4):
        def inside(x, y):
            return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0

        self.fill_shape(inside, colour, (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1), samples)

    def ring(self, cx, cy, r_outer, r_inner, colour, samples=4):
        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            return r_inner * r_inner <= d <= r_outer * r_outer

        self.fill_shape(inside, colour, (cx - r_outer - 1, cy - r_outer - 1, cx + r_outer + 1, cy + r_outer + 1),
                        samples)

    def thick_line(self, x0, y0, x1, y1, width, colour, samples=4):
        """A straight stroke with square ends, as a polygon."""
        length = math.hypot(x1 - x0, y1 - y0)
        if length == 0:
            return
        nx = -(y1 - y0) / length * width / 2.0
        ny = (x1 - x0) / length * width / 2.0
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], colour,
                     samples)

    # --- output ----------------------------------------------------------------------------------

    def is_empty(self):
        return all(p[3] == 0 for row in self.pixels for p in row)

    def png_bytes(self):
        raw = bytearray()
        for row in self.pixels:
            raw.append(0)  # filter type None
            for r, g, b, a in row:
                raw += bytes((r, g, b, a))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                chunk(b"IEND", b""))

    def save(self, path):
        with open(path, "wb") as out:
            out.write(self.png_bytes())
