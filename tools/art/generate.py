#!/usr/bin/python3
"""Draws the launcher's skin into res/art/.

Everything is computed from code and fixed seeds, so running this twice gives
byte-identical files. The output is committed; the build only reads it.

Bitmaps that need see-through areas use the colour key RGB(255,128,255). Their
edges are never blended with the key: a pixel is either exactly the key or
opaque. Where we know what the picture will sit on (the title strip, the login
backdrop) the edge pixels are blended with that instead, so the shapes still
look smooth in place.
"""

import math
import os
import random
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "res", "art"))

KEY = (255, 128, 255)
CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
SS = 8  # supersampling factor for shapes with smooth edges
# Device pixels per skin pixel of the picture being drawn: 1 for the files in res/art/, 2 for
# their variants in res/art/2x/. Every piece is drawn afresh at that resolution (coordinates,
# strokes, fonts and blurs multiplied), never enlarged from the 1x picture.
K = 1


# --------------------------------------------------------------------------
# small colour helpers

def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    return tuple(int(round(lerp(c1[i], c2[i], t))) for i in range(3))


def ramp(stops, t):
    """Colour at t along a list of (position, colour) stops."""
    t = max(0.0, min(1.0, t))
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, 0.0 if p1 == p0 else (t - p0) / (p1 - p0))
    return stops[-1][1]


def vgrad(w, h, stops, mode="RGB"):
    col = Image.new("RGB", (1, h))
    col.putdata([ramp(stops, (y + 0.5) / h) for y in range(h)])
    img = col.resize((w, h), Image.NEAREST)
    return img.convert(mode) if mode != "RGB" else img


def solid(w, h, colour, mode="RGB"):
    return Image.new(mode, (w, h), colour)


def paint(base, fill, mask):
    """Paints fill (image or colour) over base through an L mask."""
    if not isinstance(fill, Image.Image):
        fill = Image.new(base.mode, base.size, fill)
    elif fill.mode != base.mode:
        fill = fill.convert(base.mode)
    base.paste(fill, (0, 0), mask)


def ss_mask(w, h, draw_fn, ss=SS):
    """Anti-aliased L mask of a w x h skin-pixel area (K times that in device pixels):
    draw_fn(draw, s) draws in white with skin coordinates multiplied by s."""
    big = Image.new("L", (w * K * ss, h * K * ss), 0)
    draw_fn(ImageDraw.Draw(big), ss * K)
    return big.resize((w * K, h * K), Image.BOX)


def box(d, x0, y0, x1, y1, fill=None, outline=None):
    """A rectangle given by its first and last skin pixels, inclusive, at the current scale."""
    r = (x0 * K, y0 * K, (x1 + 1) * K - 1, (y1 + 1) * K - 1)
    if outline is not None:
        d.rectangle(r, outline=outline, width=K)
    else:
        d.rectangle(r, fill=fill)


def keyed(rgba, matte):
    """Turns an RGBA drawing into a key-coloured RGB bitmap.

    Pixels at least half covered become opaque, blended with the matte (a
    colour, or an image of what lies beneath); the rest become the exact key.
    """
    w, h = rgba.size
    if not isinstance(matte, Image.Image):
        matte = Image.new("RGB", (w, h), matte)
    src = list(rgba.getdata())
    under = list(matte.convert("RGB").getdata())
    out = []
    for (r, g, b, a), m in zip(src, under):
        if a < 128:
            out.append(KEY)
            continue
        t = a / 255.0
        px = (int(round(r * t + m[0] * (1 - t))),
              int(round(g * t + m[1] * (1 - t))),
              int(round(b * t + m[2] * (1 - t))))
        out.append(px if px != KEY else (254, 128, 255))
    img = Image.new("RGB", (w, h))
    img.putdata(out)
    return img


# --------------------------------------------------------------------------
# file writers (kept by hand so the layout is exactly what windres and our
# own loader expect)

def out_path(name):
    folder = OUT if K == 1 else os.path.join(OUT, "%dx" % K)
    os.makedirs(folder, exist_ok=True)
    return os.path.join(folder, name)


def write_bmp24(name, img):
    img = img.convert("RGB")
    w, h = img.size
    stride = (w * 3 + 3) & ~3
    px = img.load()
    rows = []
    for y in range(h - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(w):
            r, g, b = px[x, y]
            row += bytes((b, g, r))
        row += b"\0" * (stride - w * 3)
        rows.append(bytes(row))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    with open(out_path(name), "wb") as f:
        f.write(head + info + data)


def ico_entry(img):
    img = img.convert("RGBA")
    w, h = img.size
    px = img.load()
    xor = bytearray()
    mask_stride = ((w + 31) // 32) * 4
    andmask = bytearray()
    for y in range(h - 1, -1, -1):
        bits = bytearray(mask_stride)
        for x in range(w):
            r, g, b, a = px[x, y]
            if a == 0:
                r = g = b = 0
                bits[x // 8] |= 0x80 >> (x % 8)
            xor += bytes((b, g, r, a))
        andmask += bits
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0,
                       len(xor) + len(andmask), 0, 0, 0, 0)
    return info + bytes(xor) + bytes(andmask)


def write_ico(name, images):
    blobs = [ico_entry(im) for im in images]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for im, blob in zip(images, blobs):
        w, h = im.size
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(out + b"".join(blobs))


def write_png(name, img):
    img.save(out_path(name), "PNG", optimize=False, compress_level=9)


# --------------------------------------------------------------------------
# palette shared by every piece, so the windows read as one skin

GOLD_DIM = (150, 112, 56)
GOLD = (204, 160, 82)
GOLD_LIGHT = (240, 206, 132)
TEXT_GOLD = (226, 200, 146)
TEXT_HOT = (255, 243, 210)

# title strip of the game window (and the QQ window)
STRIP_H = 27
STRIP_STOPS = [(0.0, (70, 50, 36)), (0.08, (58, 42, 31)), (0.6, (34, 25, 20)),
               (1.0, (24, 18, 15))]


def strip_rows():
    n = 24 * K
    rows = [ramp(STRIP_STOPS, (y + 0.5) / n) for y in range(n)]
    rows[0] = (96, 72, 48)  # a faint top highlight, one device pixel
    for c in [(12, 9, 7), GOLD, (96, 70, 34)]:
        rows += [c] * K
    return rows


def strip_image(w):
    col = Image.new("RGB", (1, STRIP_H * K))
    col.putdata(strip_rows())
    return col.resize((w * K, STRIP_H * K), Image.NEAREST)


# band of the login backdrop that carries the four link buttons
BAND_Y, BAND_H = 99, 40
BAND_X0, BAND_X1 = 556, 1071


def band_rows():
    stops = [(0.0, (58, 36, 28)), (0.5, (38, 24, 20)), (1.0, (26, 17, 15))]
    n = BAND_H * K
    return [ramp(stops, (y + 0.5) / n) for y in range(n)]


def band_image(w):
    col = Image.new("RGB", (1, BAND_H * K))
    col.putdata(band_rows())
    return col.resize((w * K, BAND_H * K), Image.NEAREST)


# --------------------------------------------------------------------------
# the emblem: a gold shield with a "Z"

def shield_points(x0, y0, x1, y1, n=24):
    w, h = x1 - x0, y1 - y0
    pts = [(x0, y0 + 0.10 * h), (x0 + 0.5 * w, y0), (x1, y0 + 0.10 * h), (x1, y0 + 0.52 * h)]
    # right flank curving down to the point, then the mirror image
    p0, c, p1 = (x1, y0 + 0.52 * h), (x1 - 0.02 * w, y0 + 0.82 * h), (x0 + 0.5 * w, y1)
    for i in range(1, n + 1):
        t = i / n
        pts.append(((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * c[0] + t * t * p1[0],
                    (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * c[1] + t * t * p1[1]))
    cx = x0 + 0.5 * w
    for x, y in reversed(pts[4:-1]):
        pts.append((2 * cx - x, y))
    pts.append((x0, y0 + 0.52 * h))
    return pts


def z_points(x0, y0, x1, y1, stroke):
    """Outline of a bold Z inside the box, bars `stroke` thick."""
    d = stroke * 1.15
    return [(x0, y0), (x1, y0), (x1, y0 + stroke), (x0 + d, y1 - stroke),
            (x1, y1 - stroke), (x1, y1), (x0, y1), (x0, y1 - stroke),
            (x1 - d, y0 + stroke), (x0, y0 + stroke)]


def emblem(size, ss=16):
    """RGBA emblem of the given pixel size (transparent around the shield)."""
    S = size * ss
    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    # thicker rim on the small sizes so it survives downscaling
    rim = max(1.6, size * 0.085) * ss
    edge = max(0.9, size * 0.035) * ss
    m = 0.04 * S
    outer = shield_points(m + 0.04 * S, m, S - m - 0.04 * S, S - m)
    ox0, oy0, ox1, oy1 = m + 0.04 * S, m, S - m - 0.04 * S, S - m

    def fill_mask(pts):
        mk = Image.new("L", (S, S), 0)
        ImageDraw.Draw(mk).polygon(pts, fill=255)
        return mk

    # dark outline so the gold reads on light desktops too
    dark = fill_mask(outer).filter(ImageFilter.MaxFilter(3))
    img.paste((34, 16, 8, 255), (0, 0), dark)
    inner_edge = shield_points(ox0 + edge, oy0 + edge * 1.1, ox1 - edge, oy1 - edge * 1.6)
    gold = Image.new("RGB", (S, S))
    gold.paste(vgrad(S, S, [(0.0, (255, 240, 178)), (0.4, (230, 180, 86)),
                            (0.7, (164, 112, 40)), (1.0, (214, 166, 80))]))
    img.paste(gold.convert("RGBA"), (0, 0), fill_mask(inner_edge))
    field = shield_points(ox0 + rim, oy0 + rim * 1.1, ox1 - rim, oy1 - rim * 1.7)
    red = vgrad(S, S, [(0.0, (150, 34, 26)), (0.55, (96, 18, 16)), (1.0, (52, 10, 10))])
    img.paste(red.convert("RGBA"), (0, 0), fill_mask(field))
    # the letter
    fw = (ox1 - ox0) - 2 * rim
    zx0 = ox0 + rim + fw * 0.20
    zx1 = ox1 - rim - fw * 0.20
    zy0 = oy0 + (oy1 - oy0) * 0.25
    zy1 = oy0 + (oy1 - oy0) * 0.70
    stroke = max(1.25 * ss, (zy1 - zy0) * 0.24)
    zmask = fill_mask(z_points(zx0, zy0, zx1, zy1, stroke))
    shadow = Image.new("L", (S, S), 0)
    shadow.paste(zmask, (int(ss * 0.6), int(ss * 0.8)))
    img.paste((30, 6, 6, 255), (0, 0), Image.composite(shadow, Image.new("L", (S, S), 0), fill_mask(field)))
    img.paste(gold.convert("RGBA"), (0, 0), zmask)
    return img.resize((size, size), Image.BOX)


# --------------------------------------------------------------------------
# title strip, caption buttons and pills of the game window

def caption_base(w, hover, close=False):
    """RGBA background of a 27 px caption button (transparent when idle)."""
    img = Image.new("RGBA", (w * K, STRIP_H * K), (0, 0, 0, 0))
    if not hover:
        return img
    if close:
        # a red plate over the strip, leaving its gold line visible
        plate = vgrad(w * K, 24 * K, [(0.0, (214, 72, 52)), (1.0, (150, 30, 22))]).convert("RGBA")
        img.paste(plate, (0, 0))
        return img
    mask = ss_mask(w, STRIP_H, lambda d, s: d.rounded_rectangle(
        (1.5 * s, 2 * s, (w - 1.5) * s, 23 * s), radius=4 * s, fill=255))
    ring = ss_mask(w, STRIP_H, lambda d, s: d.rounded_rectangle(
        (1.5 * s, 2 * s, (w - 1.5) * s, 23 * s), radius=4 * s, outline=255, width=s))
    fill = vgrad(w * K, STRIP_H * K, [(0.0, (118, 88, 56)), (0.5, (84, 62, 40)), (1.0, (62, 46, 32))])
    layer = Image.new("RGBA", (w * K, STRIP_H * K), (0, 0, 0, 0))
    layer.paste(fill.convert("RGBA"), (0, 0), mask)
    layer.paste((186, 146, 80, 255), (0, 0), Image.composite(ring, Image.new("L", ring.size, 0), mask))
    return layer


def caption_button(w, hover, glyph, close=False):
    img = keyed(caption_base(w, hover, close), strip_image(w))
    d = ImageDraw.Draw(img)
    colour = TEXT_HOT if hover else TEXT_GOLD
    glyph(d, w, colour, hover)
    return img


def g_close(d, w, c, hover):
    # a 2 px wide cross, 9 px across, centred (stepping by one device pixel)
    cx, cy = (w // 2 - 5) * K, 8 * K
    for i in range(9 * K):
        for j in range(2 * K):
            d.point([(cx + i + j, cy + i), (cx + 10 * K - 1 - i - j, cy + i)], fill=c)


def g_min(d, w, c, hover):
    x0 = w // 2 - 5
    box(d, x0, 15, x0 + 9, 16, fill=c)


def g_max(d, w, c, hover):
    x0 = w // 2 - 5
    box(d, x0, 7, x0 + 10, 17, outline=c)
    box(d, x0, 8, x0 + 10, 8, fill=c)  # a thicker top edge, like a title bar


def g_tray(d, w, c, hover):
    cx = w // 2
    box(d, cx - 1, 6, cx, 11, fill=c)                  # shaft
    for i in range(4 * K):                             # arrow head
        d.rectangle((cx * K - 4 * K + i, 12 * K + i, cx * K + 4 * K - 1 - i, 12 * K + i), fill=c)
    box(d, cx - 6, 17, cx + 5, 18, fill=c)             # the tray it drops into


def restore_button(w, hover):
    # drawn separately: the front square must hide the back one, so its
    # interior is filled with what the idle/hover background would show
    base = caption_base(w, hover)
    img = keyed(base, strip_image(w))
    d = ImageDraw.Draw(img)
    c = TEXT_HOT if hover else TEXT_GOLD
    x0 = w // 2 - 6
    box(d, x0 + 3, 6, x0 + 11, 14, outline=c)
    box(d, x0 + 3, 7, x0 + 11, 7, fill=c)
    # clear the overlap inside the front square back to the background
    clean = keyed(base, strip_image(w))
    for y in range(11 * K, 19 * K):
        for x in range(x0 * K, (x0 + 9) * K):
            img.putpixel((x, y), clean.getpixel((x, y)))
    box(d, x0, 10, x0 + 8, 18, outline=c)
    box(d, x0, 11, x0 + 8, 11, fill=c)
    return img


PILL_W, PILL_H, PILL_Y = 38, 18, 4


def pill(label, hover):
    w, h = PILL_W, PILL_H
    box = lambda s: (0.5 * s, 0.5 * s, (w - 0.5) * s, (h - 0.5) * s)
    mask = ss_mask(w, h, lambda d, s: d.rounded_rectangle(box(s), radius=6 * s, fill=255))
    inner = ss_mask(w, h, lambda d, s: d.rounded_rectangle(
        (1.5 * s, 1.5 * s, (w - 1.5) * s, (h - 1.5) * s), radius=5 * s, fill=255))
    if hover:
        rim = [(0.0, (250, 214, 130)), (1.0, (170, 118, 52))]
        body = [(0.0, (150, 104, 50)), (0.5, (110, 74, 36)), (1.0, (84, 56, 28))]
    else:
        rim = [(0.0, (196, 156, 86)), (1.0, (112, 80, 40))]
        body = [(0.0, (78, 58, 40)), (0.5, (54, 40, 29)), (1.0, (40, 30, 22))]
    layer = Image.new("RGBA", (w * K, h * K), (0, 0, 0, 0))
    layer.paste(vgrad(w * K, h * K, rim).convert("RGBA"), (0, 0), mask)
    layer.paste(vgrad(w * K, h * K, body).convert("RGBA"), (0, 0), inner)
    under = strip_image(w).crop((0, PILL_Y * K, w * K, (PILL_Y + h) * K))
    img = keyed(layer, under)
    d = ImageDraw.Draw(img)
    font = ImageFont.truetype(CJK_FONT, 12 * K)
    tw = d.textlength(label, font=font)
    x = (w * K - tw) / 2
    shade = (20, 12, 6) if hover else (16, 11, 8)
    d.text((round(x), 2 * K), label, font=font, fill=shade)
    d.text((round(x), 1 * K), label, font=font, fill=TEXT_HOT if hover else TEXT_GOLD)
    return img


def game_logo():
    return keyed(emblem(24 * K), strip_image(24).crop((0, K, 24 * K, 25 * K)))


# --------------------------------------------------------------------------
# QQ login window border pieces (same gold line as the bottom of the strip)

BORDER_DARK = (22, 16, 12)


def border_side():
    img = Image.new("RGB", (3 * K, 359 * K))
    for y in range(359 * K):
        for x in range(3 * K):
            img.putpixel((x, y), GOLD_DIM if x // K == 1 else BORDER_DARK)
    return img


def border_bottom():
    w = 469
    img = Image.new("RGB", (w * K, 4 * K), BORDER_DARK)
    d = ImageDraw.Draw(img)
    box(d, 1, 1, w - 2, 1, fill=GOLD_DIM)
    box(d, 1, 0, 1, 0, fill=GOLD_DIM)  # joins the side borders' line
    box(d, w - 2, 0, w - 2, 0, fill=GOLD_DIM)
    box(d, 0, 3, w - 1, 3, fill=(10, 8, 6))
    return img


# --------------------------------------------------------------------------
# login window: backdrop, close/min buttons and link buttons

BW, BH = 1266, 814
FRAME = (18, 16, 1248, 796)         # opaque frame; the shadow lies outside it
FRAME_R = 20
PANEL = (147, 147, 147 + 975, 147 + 579)
TAB = (548, 94, 1080, 147)          # raised tab behind the link buttons
CLOSE_POS, CLOSE_SIZE = (1115, 57), (33, 32)
MIN_POS, MIN_SIZE = (1087, 80), (28, 27)
LINKS = [("home", 556, "官网首页"), ("pay", 685, "充值中心"),
         ("forum", 814, "游戏论坛"), ("service", 943, "客服中心")]


def smooth_noise(w, h, cell, amp, seed):
    rnd = random.Random(seed)
    sw, sh = w // cell + 2, h // cell + 2
    small = Image.new("L", (sw, sh))
    small.putdata([int(128 + rnd.uniform(-amp, amp)) for _ in range(sw * sh)])
    return small.resize((sw * cell, sh * cell), Image.BICUBIC).crop((0, 0, w, h))


def add_light(img, mask, colour):
    """Additive light through an L mask."""
    glow = Image.new("RGB", img.size, colour)
    black = Image.new("RGB", img.size, (0, 0, 0))
    return ImageChops.add(img, Image.composite(glow, black, mask))


def radial_mask(w, h, cx, cy, rx, ry, peak, power=2.0):
    """L mask of a soft elliptical glow (computed at low res, then scaled)."""
    f = 4
    sw, sh = w // f + 1, h // f + 1
    data = []
    for y in range(sh):
        dy = ((y * f - cy) / ry) ** 2
        for x in range(sw):
            d = math.sqrt(((x * f - cx) / rx) ** 2 + dy)
            data.append(int(peak * max(0.0, 1 - d) ** power))
    m = Image.new("L", (sw, sh))
    m.putdata(data)
    return m.resize((sw * f, sh * f), Image.BILINEAR).crop((0, 0, w, h))


def gold_text(img, xy, text, font, glow=True):
    w, h = img.size
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).text(xy, text, font=font, fill=255)
    outline = Image.new("L", (w, h), 0)
    ImageDraw.Draw(outline).text(xy, text, font=font, fill=255, stroke_width=3 * K)
    bbox = mask.getbbox()
    if glow:
        halo = outline.filter(ImageFilter.GaussianBlur(9 * K)).point(lambda v: int(v * 0.55))
        img = add_light(img, halo, (170, 70, 20))
    drop = Image.new("L", (w, h), 0)
    drop.paste(outline, (2 * K, 3 * K))
    paint(img, (8, 4, 2), drop.point(lambda v: int(v * 0.7)))
    paint(img, (40, 22, 10), outline)
    grad = Image.new("RGB", (w, h), (0, 0, 0))
    y0, y1 = bbox[1], bbox[3]
    grad.paste(vgrad(w, y1 - y0, [(0.0, (255, 246, 200)), (0.45, (240, 196, 100)),
                                  (0.52, (178, 120, 44)), (1.0, (232, 186, 96))]), (0, y0))
    paint(img, grad, mask)
    return img


def diamond(d, cx, cy, r, fill):
    d.polygon([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)], fill=fill)


def diamond_pts(cx, cy, r):
    return [(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)]


def taper_pts(xa, xb, y, half):
    """A thin horizontal rule, full width `half` at xa, tapering to a point at xb."""
    return [(xa, y - half), (xb, y), (xa, y + half)]


def vtaper_pts(x, ya, yb, half):
    return [(x - half, ya), (x, yb), (x + half, ya)]


def poly_mask(w, h, polys, ss=4):
    """Anti-aliased mask of a set of polygons given in pixel coordinates."""
    def draw(d, s):
        for pts in polys:
            d.polygon([(x * s, y * s) for x, y in pts], fill=255)
    return ss_mask(w, h, draw, ss)


def gilt(img, polys, gold, shadow=(10, 6, 4)):
    """Paints gold ornaments with a soft dark drop below them."""
    m = poly_mask(img.size[0] // K, img.size[1] // K, polys)
    drop = Image.new("L", img.size, 0)
    drop.paste(m, (K, 2 * K))
    paint(img, shadow, drop.filter(ImageFilter.GaussianBlur(1.2 * K)))
    paint(img, gold, m)
    return m


def backdrop():
    W, H = BW, BH  # skin pixels; the pictures are K times that
    DW, DH = W * K, H * K
    x0, y0, x1, y1 = FRAME
    # ---- body of the frame: warm dark leather with soft mottling
    body = vgrad(DW, DH, [(0.0, (56, 36, 30)), (0.25, (40, 26, 22)), (0.7, (28, 19, 17)),
                        (1.0, (18, 12, 11))])
    noise = smooth_noise(DW, DH, 7 * K, 16, 1234)
    fine = smooth_noise(DW, DH, 2 * K, 7, 99)
    body = ImageChops.add(body, Image.merge("RGB", [noise.point(lambda v: max(0, v - 128) // 2)] * 3))
    body = ImageChops.subtract(body, Image.merge("RGB", [noise.point(lambda v: max(0, 128 - v) // 2)] * 3))
    body = ImageChops.add(body, Image.merge("RGB", [fine.point(lambda v: max(0, v - 128) // 3)] * 3))
    # warm light behind the title, cooler dark towards the bottom corners
    body = add_light(body, radial_mask(DW, DH, 320 * K, 70 * K, 520 * K, 220 * K, 70, 1.6), (150, 70, 30))
    body = add_light(body, radial_mask(DW, DH, 820 * K, 40 * K, 700 * K, 160 * K, 28, 1.5), (120, 60, 30))
    vign = radial_mask(DW, DH, DW / 2, DH / 2, DW * 0.62, DH * 0.70, 255, 0.6)
    body = Image.composite(body, ImageChops.multiply(body, solid(DW, DH, (150, 140, 140))), vign)

    d = ImageDraw.Draw(body)
    # faint diamond lattice tooled into the leather
    lat = Image.new("L", (DW, DH), 0)
    ld = ImageDraw.Draw(lat)
    step = 36
    for k in range(-H, W + H, step):
        ld.line((k * K, 0, (k + H) * K, DH), fill=255, width=K)
        ld.line((k * K, DH, (k + H) * K, 0), fill=255, width=K)
    lat = lat.point(lambda v: v * 10 // 255)
    body = add_light(body, lat, (255, 200, 140))
    d = ImageDraw.Draw(body)

    # ---- outer gold border (bevelled) and an inner thin line
    def rr_mask(inset, width=None, radius=None, ss=4):
        r = (FRAME_R - inset) if radius is None else radius
        box = lambda s: ((x0 + inset) * s, (y0 + inset) * s, (x1 - inset) * s - 1, (y1 - inset) * s - 1)
        if width is None:
            return ss_mask(W, H, lambda dd, s: dd.rounded_rectangle(box(s), radius=r * s, fill=255), ss)
        return ss_mask(W, H, lambda dd, s: dd.rounded_rectangle(box(s), radius=r * s, outline=255,
                                                                 width=int(width * s)), ss)

    gold_v = vgrad(DW, DH, [(0.0, (246, 214, 140)), (0.15, (206, 158, 76)), (0.5, (150, 106, 46)),
                          (0.85, (196, 148, 70)), (1.0, (120, 84, 36))])
    paint(body, (30, 18, 10), rr_mask(0, 6))
    paint(body, gold_v, rr_mask(1, 3))
    paint(body, ImageChops.add(gold_v, solid(DW, DH, (30, 30, 30))), rr_mask(1.5, 1))
    paint(body, (12, 8, 6), rr_mask(5, 2))
    paint(body, (120, 86, 42), rr_mask(10, 1, radius=12))
    paint(body, (10, 6, 4), rr_mask(11, 1, radius=11))

    # ---- corner filigree
    def corner(cx, cy, sx, sy):
        pts = lambda lst: [(cx + sx * a, cy + sy * b) for a, b in lst]
        return [pts([(0, 0), (54, 0), (48, 3.5), (5, 3.5), (3.5, 5), (3.5, 48), (0, 54)]),
                pts([(9, 9), (30, 9), (26, 12), (12, 12), (12, 26), (9, 30)]),
                pts(diamond_pts(18.5, 18.5, 5)),
                pts([(60, 1.75), (66, -1), (72, 1.75), (66, 4.5)]),
                pts([(1.75, 60), (-1, 66), (1.75, 72), (4.5, 66)])]

    ix0, iy0, ix1, iy1 = x0 + 14, y0 + 14, x1 - 14, y1 - 14
    polys = corner(ix0, iy0, 1, 1) + corner(ix1, iy0, -1, 1) + corner(ix0, iy1, 1, -1) + corner(ix1, iy1, -1, -1)
    gilt(body, polys, gold_v, (20, 10, 4))
    d = ImageDraw.Draw(body)

    # ---- sunken browser panel with a gold bezel
    px0, py0, px1, py1 = PANEL

    def frame_rect(inset, fill, width=1):
        d.rectangle(((px0 - inset) * K, (py0 - inset) * K, (px1 + inset) * K - 1, (py1 + inset) * K - 1),
                    outline=fill, width=width * K)

    # the tab behind the link buttons rises out of the bezel
    tx0, ty0, tx1, ty1 = TAB
    tab_poly = lambda g: [(x * K, y * K) for x, y in (
        (tx0 - g, ty1), (tx0 - g, ty0 + 10 - g * 0.4), (tx0 + 10 - g * 0.4, ty0 - g),
        (tx1 - 10 + g * 0.4, ty0 - g), (tx1 + g, ty0 + 10 - g * 0.4), (tx1 + g, ty1))]
    shadow = Image.new("L", (DW, DH), 0)
    sd = ImageDraw.Draw(shadow)
    box(sd, px0 - 10, py0 - 10, px1 + 10, py1 + 10, fill=200)
    sd.polygon(tab_poly(6), fill=200)
    paint(body, (6, 4, 3), shadow.filter(ImageFilter.GaussianBlur(6 * K)))
    d = ImageDraw.Draw(body)
    bezel = [(8, (70, 50, 26)), (7, (226, 186, 104)), (6, (176, 132, 62)), (5, (120, 86, 40)),
             (4, (46, 32, 18)), (3, (14, 10, 8)), (2, (10, 8, 7)), (1, (16, 14, 13))]
    for g, col in bezel:
        d.polygon(tab_poly(g - 4), fill=col)
        frame_rect(g, col)
    # tab interior: the band for the buttons, then the bezel's dark well below it
    d.polygon(tab_poly(-4), fill=(14, 10, 8))
    band = band_image(tx1 - tx0 - 8)
    body.paste(band, ((tx0 + 4) * K, BAND_Y * K))
    box(d, tx0 + 4, BAND_Y + BAND_H, tx1 - 5, py0 - 1, fill=(14, 10, 8))
    box(d, tx0 + 4, BAND_Y + BAND_H, tx1 - 5, BAND_Y + BAND_H, fill=(90, 64, 32))
    # separators in the one-pixel gaps between the link buttons
    rows = band_rows()
    for name, x, _ in LINKS[1:]:
        sx = x - 1
        for dy in range((BAND_Y + 6) * K, (BAND_Y + BAND_H - 6) * K):
            y = (dy + 0.5) / K - 0.5
            t = 1 - abs((y - (BAND_Y + BAND_H / 2)) / (BAND_H / 2 - 6))
            for dx in range(sx * K, (sx + 1) * K):
                body.putpixel((dx, dy), mix(rows[dy - BAND_Y * K], GOLD, 0.85 * t))
    box(d, px0, py0, px1 - 1, py1 - 1, fill=(24, 22, 22))

    # ---- sockets for the round close and minimise buttons
    def socket(cx, cy, r):
        sm = ss_mask(W, H, lambda dd, s: dd.ellipse(((cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s), fill=255))
        paint(body, (4, 2, 2), sm.filter(ImageFilter.GaussianBlur(3 * K)))
        paint(body, gold_v, sm)
        r2 = r - 2
        sm2 = ss_mask(W, H, lambda dd, s: dd.ellipse(((cx - r2) * s, (cy - r2) * s, (cx + r2) * s, (cy + r2) * s), fill=255))
        paint(body, (14, 9, 7), sm2)

    socket(CLOSE_POS[0] + 16.5, CLOSE_POS[1] + 16, 19)
    socket(MIN_POS[0] + 14, MIN_POS[1] + 13.5, 15.5)

    # ---- title and emblem
    em = emblem(88 * K)
    body.paste(em.convert("RGB"), (70 * K, 31 * K), em)
    font = ImageFont.truetype(SERIF_BOLD, 60 * K)
    body = gold_text(body, (170 * K, 31 * K), "Zemrath", font)
    # ornamental rule under the title
    ry, rx = 111, 318
    gilt(body, [taper_pts(rx, rx - 150, ry, 1.4), taper_pts(rx, rx + 150, ry, 1.4),
                diamond_pts(rx, ry, 5.5), diamond_pts(rx - 154, ry, 3), diamond_pts(rx + 154, ry, 3)], gold_v)
    sub = ImageFont.truetype(CJK_FONT, 14 * K)
    d = ImageDraw.Draw(body)
    label = "远 古 王 座  ·  永 恒 之 战"
    tw = d.textlength(label, font=sub)
    d.text((rx * K - tw / 2 + K, (117 + 1) * K), label, font=sub, fill=(8, 4, 2))
    d.text((rx * K - tw / 2, 117 * K), label, font=sub, fill=(200, 164, 104))

    # ---- embers drifting up the header
    rnd = random.Random(7)
    ember = Image.new("L", (DW, DH), 0)
    ed = ImageDraw.Draw(ember)
    for _ in range(70):
        ex = rnd.uniform(30, W - 30)
        ey = rnd.uniform(24, 140) if rnd.random() < 0.7 else rnd.uniform(24, H - 24)
        if PANEL[0] - 12 < ex < PANEL[2] + 12 and PANEL[1] - 12 < ey < PANEL[3] + 12:
            continue
        if TAB[0] - 12 < ex < TAB[2] + 12 and TAB[1] - 12 < ey < TAB[3]:
            continue
        if ex > 1070 and ey < 120:
            continue
        if ey > PANEL[3] or abs(ex - 83) < 18 or abs(ex - 1185) < 18:
            continue  # keep the notice and the side rules clean
        r = rnd.uniform(0.6, 1.6)
        ed.ellipse(((ex - r) * K, (ey - r) * K, (ex + r) * K, (ey + r) * K), fill=int(rnd.uniform(120, 255)))
    body = add_light(body, ember.filter(ImageFilter.GaussianBlur(2.5 * K)), (255, 120, 40))
    body = add_light(body, ember.point(lambda v: v // 2), (255, 200, 120))

    # ---- bottom: the usual play-healthy notice between two tapered rules
    cy = (PANEL[3] + 8 + y1 - 14) // 2
    cx = (px0 + px1) // 2
    note = "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。"
    nf = ImageFont.truetype(CJK_FONT, 12 * K)
    d = ImageDraw.Draw(body)
    tw = d.textlength(note, font=nf)
    d.text((cx * K - tw / 2 + K, (cy - 7 + 1) * K), note, font=nf, fill=(6, 4, 3))
    d.text((cx * K - tw / 2, (cy - 7) * K), note, font=nf, fill=(150, 124, 88))
    ha = tw / K / 2 + 14
    gilt(body, [taper_pts(cx - ha, cx - ha - 160, cy + 1, 1.2), taper_pts(cx + ha, cx + ha + 160, cy + 1, 1.2),
                diamond_pts(cx - ha, cy + 1, 3.5), diamond_pts(cx + ha, cy + 1, 3.5)], gold_v)

    # ---- side columns: a tapered gold rule with a ruby set in its middle
    for sx in ((x0 + px0 - 8) / 2, (px1 + 8 + x1) / 2):
        my = (py0 + py1) / 2
        gilt(body, [vtaper_pts(sx, my - 14, my - 250, 1.6), vtaper_pts(sx, my + 14, my + 250, 1.6),
                    diamond_pts(sx, my, 12), diamond_pts(sx, my - 22, 3.5), diamond_pts(sx, my + 22, 3.5)], gold_v)
        gem = poly_mask(W, H, [diamond_pts(sx, my, 8)])
        paint(body, vgrad(DW, DH, [(0.0, (230, 80, 60)), (0.5, (150, 26, 22)), (1.0, (70, 8, 10))]).crop(
            (0, 0, DW, DH)), gem)
        hl = poly_mask(W, H, [[(sx - 4, my - 1), (sx, my - 6), (sx + 1.5, my - 4.5), (sx - 2.5, my)]])
        paint(body, (255, 190, 170), hl.point(lambda v: v * 7 // 10))

    # ---- alpha: the frame, its soft shadow, nothing else
    frame_mask = ss_mask(W, H, lambda dd, s: dd.rounded_rectangle(
        (x0 * s, y0 * s, x1 * s - 1, y1 * s - 1), radius=FRAME_R * s, fill=255), 4)
    shade = Image.new("L", (DW, DH), 0)
    ImageDraw.Draw(shade).rounded_rectangle(((x0 + 2) * K, (y0 + 5) * K, (x1 - 2) * K - 1, (y1 + 2) * K - 1),
                                            radius=FRAME_R * K, fill=170)
    shade = shade.filter(ImageFilter.GaussianBlur(7 * K))
    # fade the shadow out completely before the picture's rounded edge
    edge = ss_mask(W, H, lambda dd, s: dd.rounded_rectangle((2 * s, 2 * s, (W - 2) * s, (H - 2) * s),
                                                            radius=30 * s, fill=255), 2)
    edge = edge.filter(ImageFilter.GaussianBlur(2 * K))
    shade = ImageChops.multiply(shade, edge)
    shadow_img = Image.new("RGBA", (DW, DH), (0, 0, 0, 0))
    shadow_img.putalpha(shade)
    top = body.convert("RGBA")
    top.putalpha(frame_mask)
    out = Image.alpha_composite(shadow_img, top)
    # fully transparent pixels carry no colour
    data = [(0, 0, 0, 0) if p[3] == 0 else p for p in out.getdata()]
    out.putdata(data)
    return out


def round_button(size, pos, under_img, r, body_stops, rim_stops, draw_glyph):
    """A round button painted over a crop of whatever lies beneath it."""
    w, h = size
    cx, cy = w / 2, h / 2
    layer = Image.new("RGBA", (w * K, h * K), (0, 0, 0, 0))
    outer = ss_mask(w, h, lambda d, s: d.ellipse(((cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s), fill=255))
    ri = r - 1.6
    inner = ss_mask(w, h, lambda d, s: d.ellipse(((cx - ri) * s, (cy - ri) * s, (cx + ri) * s, (cy + ri) * s), fill=255))
    layer.paste(vgrad(w * K, h * K, rim_stops).convert("RGBA"), (0, 0), outer)
    body = vgrad(w * K, h * K, body_stops)
    # a soft highlight on the upper half, like a glazed gem
    f = 4 * K
    hl = radial_mask(w * f, h * f, cx * f, cy * f - ri * 2.2 * K, ri * 3.6 * K, ri * 2.2 * K, 90,
                     1.2).resize((w * K, h * K), Image.BOX)
    body = add_light(body, hl, (255, 220, 190))
    layer.paste(body.convert("RGBA"), (0, 0), inner)
    glyph = ss_mask(w, h, lambda d, s: draw_glyph(d, s, cx, cy))
    shadow = Image.new("L", (w * K, h * K), 0)
    shadow.paste(glyph, (0, K))
    layer.paste((40, 10, 6, 255), (0, 0), ImageChops.multiply(shadow.point(lambda v: v * 4 // 10), inner))
    layer.paste((255, 250, 240, 255), (0, 0), glyph)
    under = under_img.crop((pos[0] * K, pos[1] * K, (pos[0] + w) * K, (pos[1] + h) * K)).convert("RGB")
    return keyed(layer, under)


def cross_glyph(half, width):
    def draw(d, s, cx, cy):
        for sx in (-1, 1):
            d.line(((cx - half) * s, (cy - sx * half) * s, (cx + half) * s, (cy + sx * half) * s),
                   fill=255, width=int(width * s))
    return draw


def dash_glyph(half, thick):
    def draw(d, s, cx, cy):
        d.rectangle(((cx - half) * s, (cy - thick / 2) * s, (cx + half) * s, (cy + thick / 2) * s), fill=255)
    return draw


def link_button(label, hover):
    img = band_image(128)
    w, h = img.size  # device pixels
    font = ImageFont.truetype(CJK_FONT, 16 * K)
    d = ImageDraw.Draw(img)
    if hover:
        glow = radial_mask(w, h, w / 2, h / 2 + 2 * K, w * 0.55, h * 0.75, 150, 1.3)
        img = add_light(img, glow, (170, 96, 40))
        d = ImageDraw.Draw(img)
        for x in range(w):
            t = max(0.0, 1 - abs(x - w / 2) / (w * 0.42)) ** 1.2
            for row, base_t in ((h // K - 5, 1.0), (h // K - 4, 0.45)):
                for y in range(row * K, (row + 1) * K):
                    img.putpixel((x, y), mix(img.getpixel((x, y)), GOLD_LIGHT, t * base_t))
            for y in range(3 * K, 4 * K):
                img.putpixel((x, y), mix(img.getpixel((x, y)), GOLD, t * 0.35))
    tw = d.textlength(label, font=font)
    tx = round((w - tw) / 2)
    ty = 9 * K
    d.text((tx + K, ty + K), label, font=font, fill=(10, 5, 3))
    d.text((tx, ty), label, font=font, fill=TEXT_HOT if hover else TEXT_GOLD)
    dcol = GOLD_LIGHT if hover else GOLD_DIM
    diamond(d, tx - 11 * K, 20 * K, 3 * K, dcol)
    diamond(d, tx + tw + 10 * K, 20 * K, 3 * K, dcol)
    return img


# --------------------------------------------------------------------------

def draw_pieces(back):
    """Writes every picture at the current scale K over the backdrop drawn at that scale."""
    write_png("backdrop.png", back)
    flat = Image.new("RGB", back.size, (0, 0, 0))
    flat.paste(back.convert("RGB"), (0, 0), back)

    close_body = [(0.0, (196, 78, 50)), (0.5, (142, 44, 30)), (1.0, (92, 24, 18))]
    close_body_hot = [(0.0, (240, 112, 70)), (0.5, (196, 66, 40)), (1.0, (130, 36, 22))]
    close_rim = [(0.0, (244, 206, 130)), (0.5, (170, 120, 52)), (1.0, (110, 72, 30))]
    close_rim_hot = [(0.0, (255, 232, 160)), (0.5, (214, 164, 80)), (1.0, (150, 100, 44))]
    write_bmp24("bmp134_login_close.bmp", round_button(CLOSE_SIZE, CLOSE_POS, flat, 15.0,
                                                       close_body, close_rim, cross_glyph(5, 2.6)))
    write_bmp24("bmp168_login_close_hover.bmp", round_button(CLOSE_SIZE, CLOSE_POS, flat, 15.0,
                                                             close_body_hot, close_rim_hot, cross_glyph(5, 2.6)))
    min_body = [(0.0, (138, 104, 54)), (0.5, (92, 66, 34)), (1.0, (58, 40, 22))]
    min_body_hot = [(0.0, (192, 148, 76)), (0.5, (140, 102, 50)), (1.0, (92, 64, 32))]
    write_bmp24("bmp135_login_min.bmp", round_button(MIN_SIZE, MIN_POS, flat, 12.0,
                                                     min_body, close_rim, dash_glyph(5, 2.2)))
    write_bmp24("bmp169_login_min_hover.bmp", round_button(MIN_SIZE, MIN_POS, flat, 12.0,
                                                           min_body_hot, close_rim_hot, dash_glyph(5, 2.2)))
    write_bmp24("bmp136_login_back.bmp", solid(29 * K, 30 * K, KEY))

    ids = {"forum": (171, 175), "home": (172, 176), "pay": (173, 177), "service": (174, 178)}
    for name, _, label in LINKS:
        n, hv = ids[name]
        write_bmp24("bmp%d_login_%s.bmp" % (n, name), link_button(label, False))
        write_bmp24("bmp%d_login_%s_hover.bmp" % (hv, name), link_button(label, True))

    caps = [("tray", 137, 157, 27, g_tray, False), ("close", 138, 158, 28, g_close, True),
            ("max", 141, 160, 27, g_max, False), ("min", 142, 161, 28, g_min, False)]
    for name, n, hv, w, glyph, is_close in caps:
        write_bmp24("bmp%d_game_%s.bmp" % (n, name), caption_button(w, False, glyph, is_close))
        write_bmp24("bmp%d_game_%s_hover.bmp" % (hv, name), caption_button(w, True, glyph, is_close))
    write_bmp24("bmp143_game_restore.bmp", restore_button(27, False))
    write_bmp24("bmp162_game_restore_hover.bmp", restore_button(27, True))

    pills = [("settings", 147, 165, "设置"), ("forum", 139, 159, "论坛"), ("home", 144, 163, "首页"),
             ("pay", 145, 167, "充值"), ("service", 146, 164, "客服")]
    for name, n, hv, label in pills:
        write_bmp24("bmp%d_game_%s.bmp" % (n, name), pill(label, False))
        write_bmp24("bmp%d_game_%s_hover.bmp" % (hv, name), pill(label, True))

    write_bmp24("bmp140_game_logo.bmp", game_logo())
    write_bmp24("bmp148_title_strip.bmp", strip_image(1500))
    write_bmp24("bmp182_border_side.bmp", border_side())
    write_bmp24("bmp184_border_bottom.bmp", border_bottom())



def main():
    global K
    os.makedirs(OUT, exist_ok=True)
    K = 1
    back = backdrop()
    draw_pieces(back)
    write_ico("zemrath.ico", [emblem(s) for s in (16, 20, 24, 32, 48, 64, 128)])
    K = 2
    draw_pieces(backdrop())
    K = 1
    print("wrote", OUT)


if __name__ == "__main__":
    sys.exit(main())
