#!/usr/bin/python3
"""Sanity checks for res/art/, plus optional preview composites.

    /usr/bin/python3 tools/art/check.py [--preview DIR]

Checks every bitmap's header is the plain 24-bit layout our loaders expect,
the sizes, that the colour key is never approximated by nearby pinks, the
backdrop's PNG format and the icon's entries. --preview writes PNGs showing
the pieces laid out the way the windows draw them.
"""

import os
import struct
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.normpath(os.path.join(HERE, "..", "..", "res", "art"))
KEY = (255, 128, 255)

SIZES = {
    "bmp134_login_close": (33, 32), "bmp168_login_close_hover": (33, 32),
    "bmp135_login_min": (28, 27), "bmp169_login_min_hover": (28, 27),
    "bmp136_login_back": (29, 30),
    "bmp137_game_tray": (27, 27), "bmp157_game_tray_hover": (27, 27),
    "bmp138_game_close": (28, 27), "bmp158_game_close_hover": (28, 27),
    "bmp141_game_max": (27, 27), "bmp160_game_max_hover": (27, 27),
    "bmp143_game_restore": (27, 27), "bmp162_game_restore_hover": (27, 27),
    "bmp142_game_min": (28, 27), "bmp161_game_min_hover": (28, 27),
    "bmp140_game_logo": (24, 24), "bmp148_title_strip": (1500, 27),
    "bmp182_border_side": (3, 359), "bmp184_border_bottom": (469, 4),
}
for n, hv, name in ((171, 175, "forum"), (172, 176, "home"), (173, 177, "pay"), (174, 178, "service")):
    SIZES["bmp%d_login_%s" % (n, name)] = (128, 40)
    SIZES["bmp%d_login_%s_hover" % (hv, name)] = (128, 40)
for n, hv, name in ((147, 165, "settings"), (139, 159, "forum"), (144, 163, "home"),
                    (145, 167, "pay"), (146, 164, "service")):
    SIZES["bmp%d_game_%s" % (n, name)] = (38, 18)
    SIZES["bmp%d_game_%s_hover" % (hv, name)] = (38, 18)

errors = []


def fail(msg):
    errors.append(msg)


def near_key(p):
    return p != KEY and abs(p[0] - 255) + abs(p[1] - 128) + abs(p[2] - 255) < 90


def check_bmp(name, size, folder=ART):
    path = os.path.join(folder, name + ".bmp")
    raw = open(path, "rb").read()
    magic, fsize, _, _, off = struct.unpack_from("<2sIHHI", raw, 0)
    hsize, w, h, planes, bpp, comp = struct.unpack_from("<IiiHHI", raw, 14)
    if (magic, hsize, planes, bpp, comp, off) != (b"BM", 40, 1, 24, 0, 54):
        fail("%s: not a plain 24-bit BI_RGB bitmap" % name)
    if (w, h) != size:
        fail("%s: %dx%d, want %dx%d" % (name, w, h, size[0], size[1]))
    if fsize != len(raw) or len(raw) != 54 + ((w * 3 + 3) & ~3) * h:
        fail("%s: size fields do not match the data" % name)
    img = Image.open(path).convert("RGB")
    bad = sum(1 for p in img.getdata() if near_key(p))
    if bad:
        fail("%s: %d pinkish pixels next to the key colour" % (name, bad))
    return img


def check_2x(name, size):
    """The 2x variant: twice the size, the same header rules, and cut-outs that agree with the
    1x picture's: no 2x2 block is wholly keyed under a solid 1x pixel, or wholly solid under a
    keyed one (mixed blocks are the finer edge)."""
    one = Image.open(os.path.join(ART, name + ".bmp")).convert("RGB")
    two = check_bmp(name, (size[0] * 2, size[1] * 2), os.path.join(ART, "2x"))
    px1, px2 = one.load(), two.load()
    differ = 0
    for y in range(size[1]):
        for x in range(size[0]):
            keys = sum(px2[2 * x + i, 2 * y + j] == KEY for i in (0, 1) for j in (0, 1))
            if keys in (0, 4) and (px1[x, y] == KEY) != (keys == 4):
                differ += 1
    if differ:
        fail("2x/%s: %d pixels keyed differently from the 1x picture" % (name, differ))


def check_backdrop():
    path = os.path.join(ART, "backdrop.png")
    raw = open(path, "rb").read(33)
    w, h, depth, ctype = struct.unpack(">IIBB", raw[16:26])
    if (w, h, depth, ctype) != (1266, 814, 8, 6):
        fail("backdrop.png: %dx%d depth %d type %d" % (w, h, depth, ctype))
    img = Image.open(path)
    for p in img.getdata():
        if p[3] == 0 and p[:3] != (0, 0, 0):
            fail("backdrop.png: transparent pixel with colour")
            break
    for xy in ((0, 0), (1265, 0), (0, 813), (1265, 813)):
        if img.getpixel(xy)[3] != 0:
            fail("backdrop.png: corner %s not transparent" % (xy,))
    for xy in ((147, 147), (1121, 725), (600, 110), (1131, 73)):
        if img.getpixel(xy)[3] != 255:
            fail("backdrop.png: %s should be opaque" % (xy,))
    return img


def check_ico():
    raw = open(os.path.join(ART, "zemrath.ico"), "rb").read()
    _, kind, count = struct.unpack_from("<HHH", raw, 0)
    if kind != 1 or count != 7:
        fail("zemrath.ico: type %d count %d" % (kind, count))
    sizes = []
    for i in range(count):
        w, h, _, _, planes, bpp, length, off = struct.unpack_from("<BBBBHHII", raw, 6 + 16 * i)
        w, h = w or 256, h or 256
        hsize, bw, bh, _, bbpp, comp = struct.unpack_from("<IiiHHI", raw, off)
        mask = ((w + 31) // 32) * 4 * h
        if (hsize, bw, bh, bbpp, comp, bpp) != (40, w, 2 * h, 32, 0, 32) or length != 40 + w * h * 4 + mask:
            fail("zemrath.ico: entry %d (%dx%d) is not a 32-bit DIB entry" % (i, w, h))
        sizes.append(w)
    if sizes != [16, 20, 24, 32, 48, 64, 128]:
        fail("zemrath.ico: sizes %s" % sizes)


def preview(out):
    os.makedirs(out, exist_ok=True)
    load = lambda n: Image.open(os.path.join(ART, n + ".bmp")).convert("RGB")

    def place(canvas, name, xy):
        img = load(name)
        mask = Image.new("L", img.size, 0)
        mask.putdata([0 if p == KEY else 255 for p in img.getdata()])
        canvas.paste(img, xy, mask)

    back = Image.open(os.path.join(ART, "backdrop.png"))
    for hover in (False, True):
        page = Image.new("RGBA", back.size, (92, 110, 130, 255))  # a desktop-ish colour
        page.alpha_composite(back)
        page = page.convert("RGB")
        sfx = "_hover" if hover else ""
        place(page, ("bmp168_login_close_hover" if hover else "bmp134_login_close"), (1115, 57))
        place(page, ("bmp169_login_min_hover" if hover else "bmp135_login_min"), (1087, 80))
        links = [("home", 172, 176, 556), ("pay", 173, 177, 685), ("forum", 171, 175, 814),
                 ("service", 174, 178, 943)]
        for name, n, hv, x in links:
            place(page, "bmp%d_login_%s%s" % (hv if hover and name == "pay" else n, name,
                                              "_hover" if hover and name == "pay" else ""), (x, 99))
        page.save(os.path.join(out, "login%s.png" % sfx))

    for hover in (False, True):
        w = 1250
        strip = load("bmp148_title_strip").crop((0, 0, w, 27))
        canvas = Image.new("RGB", (w, 60), (30, 30, 34))
        canvas.paste(strip, (0, 0))
        place(canvas, "bmp140_game_logo", (4, 1))
        x = w
        for n, hv, name in ((138, 158, "close"), (141, 160, "max"), (142, 161, "min"), (137, 157, "tray")):
            img = load("bmp%d_game_%s" % (n, name))
            x -= img.size[0]
            place(canvas, "bmp%d_game_%s%s" % ((hv, name, "_hover") if hover else (n, name, "")), (x, 0))
        x -= 20
        for n, hv, name in ((147, 165, "settings"), (146, 164, "service"), (139, 159, "forum"),
                            (144, 163, "home"), (145, 167, "pay")):
            x -= 38
            place(canvas, "bmp%d_game_%s%s" % ((hv, name, "_hover") if hover else (n, name, "")), (x, 4))
            x -= 5
        canvas.save(os.path.join(out, "strip%s.png" % ("_hover" if hover else "")))

    qq = Image.new("RGB", (469, 390), (236, 240, 244))
    qq.paste(load("bmp148_title_strip").crop((0, 0, 469, 27)), (0, 0))
    side = load("bmp182_border_side")
    qq.paste(side, (0, 27))
    qq.paste(side, (466, 27))
    qq.paste(load("bmp184_border_bottom"), (0, 386))
    qq.save(os.path.join(out, "qq.png"))


def main():
    for name, size in sorted(SIZES.items()):
        check_bmp(name, size)
        check_2x(name, size)
    if any(p != KEY for p in Image.open(os.path.join(ART, "bmp136_login_back.bmp")).convert("RGB").getdata()):
        fail("bmp136_login_back: must be entirely the key colour")
    check_backdrop()
    check_ico()
    if "--preview" in sys.argv:
        preview(sys.argv[sys.argv.index("--preview") + 1])
    for e in errors:
        print("FAIL", e)
    print("%d problems" % len(errors))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
