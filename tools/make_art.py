#!/usr/bin/env python3
"""Draws Lampion's icons as small PNGs in assets/art/ and writes assets/art/palette.json.

Everything is drawn here from simple shapes (circles, polygons, rounded boxes) with
4 x 4 supersampling for soft edges, in the night-market palette below. Standard
library only; the output is byte-for-byte the same on every run.

    python3 tools/make_art.py [output folder]
"""
import json
import math
import os
import struct
import sys
import zlib

# The night market: warm lantern light against a deep blue-violet sky, and stalls
# painted in strong festival colours.
PALETTE = {
    "lantern_warm": "#FFB347",
    "lantern_glow": "#FFD98A",
    "lantern_red": "#E0433A",
    "night_sky_top": "#070A1F",
    "night_sky_horizon": "#2A1A3A",
    "night_ground": "#1E1A22",
    "stall_red": "#C8323C",
    "stall_yellow": "#F2C230",
    "stall_green": "#2E9E5B",
    "stall_blue": "#2F6FD0",
    "stall_purple": "#8A4FC7",
    "stall_orange": "#EE7A2A",
    "coin_gold": "#F5C542",
    "coin_shadow": "#B9832A",
    "enemy_coin": "#B04AD8",
    "ui_panel": "#1B1530",
    "ui_panel_edge": "#F0A848",
    "ui_text": "#FFF3DC",
    "heart_red": "#E8344E",
    "ink": "#20141C",
}

SS = 4  # samples per pixel along each axis


def rgba(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


def P(name, alpha=1.0):
    return rgba(PALETTE[name], alpha)


def shade(c, k):
    return (min(1, c[0] * k), min(1, c[1] * k), min(1, c[2] * k), c[3])


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def fill(self, inside, colour):
        """Paints colour where inside(u, v) holds; u, v run 0..1 across the picture."""
        r, g, b, a = colour
        n = SS * SS
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for sy in range(SS):
                    v = (y + (sy + 0.5) / SS) / self.h
                    for sx in range(SS):
                        if inside((x + (sx + 0.5) / SS) / self.w, v):
                            hits += 1
                if not hits:
                    continue
                cov = a * hits / n
                p = self.px[y * self.w + x]
                out_a = cov + p[3] * (1 - cov)
                if out_a <= 0:
                    continue
                for i, c in enumerate((r, g, b)):
                    p[i] = (c * cov + p[i] * p[3] * (1 - cov)) / out_a
                p[3] = out_a

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                raw.extend(max(0, min(255, round(c * 255))) for c in self.px[y * self.w + x])

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# --- shapes: each returns inside(u, v) ---------------------------------------------

def circle(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1


def ring(cx, cy, r0, r1):
    return lambda u, v: r0 * r0 <= (u - cx) ** 2 + (v - cy) ** 2 <= r1 * r1


def box(x0, y0, x1, y1, radius=0.0):
    def inside(u, v):
        if not (x0 <= u <= x1 and y0 <= v <= y1):
            return False
        dx = max(x0 + radius - u, 0, u - (x1 - radius))
        dy = max(y0 + radius - v, 0, v - (y1 - radius))
        return dx * dx + dy * dy <= radius * radius
    return inside


def polygon(points):
    def inside(u, v):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > v) != (yj > v) and u < (xj - xi) * (v - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def star_points(cx, cy, r_out, r_in, n=5, turn=0.0):
    pts = []
    for i in range(n * 2):
        a = math.pi * i / n - math.pi / 2 + turn
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def union(*shapes):
    return lambda u, v: any(s(u, v) for s in shapes)


def minus(a, b):
    return lambda u, v: a(u, v) and not b(u, v)


def outlined(c, shape_out, shape_in, colour, ink=None):
    c.fill(shape_out, ink or P("ink"))
    c.fill(shape_in, colour)


# --- icons ---------------------------------------------------------------------------

def coin(colour, mark):
    c = Canvas(32, 32)
    outlined(c, circle(.5, .5, .47), circle(.5, .5, .41), colour)
    c.fill(ring(.5, .5, .30, .34), shade(colour, .75))
    c.fill(mark, shade(colour, .7))
    c.fill(ellipse(.36, .3, .1, .05), (1, 1, 1, .55))
    return c


def icon_star():
    c = Canvas(32, 32)
    outlined(c, polygon(star_points(.5, .53, .49, .22)), polygon(star_points(.5, .53, .41, .18)), P("stall_yellow"))
    c.fill(ellipse(.42, .38, .07, .04), (1, 1, 1, .6))
    return c


def heart_shape(s):
    return union(circle(.5 - .17 * s, .4, .2 * s), circle(.5 + .17 * s, .4, .2 * s),
                 polygon([(.5 - .36 * s, .47), (.5 + .36 * s, .47), (.5, .47 + .42 * s)]))


def icon_heart():
    c = Canvas(32, 32)
    outlined(c, heart_shape(1.12), heart_shape(1.0), P("heart_red"))
    c.fill(ellipse(.36, .34, .07, .05), (1, 1, 1, .6))
    return c


def skill(background, symbol):
    c = Canvas(48, 48)
    outlined(c, box(.02, .02, .98, .98, .2), box(.07, .07, .93, .93, .17), background)
    c.fill(symbol, P("ui_text"))
    return c


SKILLS = {
    # a slash across the icon
    "skill_slash": (P("stall_red"), polygon([(.22, .78), (.30, .84), (.82, .26), (.74, .18)])),
    # a shield
    "skill_shield": (P("stall_blue"), polygon([(.5, .18), (.78, .28), (.74, .58), (.5, .84), (.26, .58), (.22, .28)])),
    # a lightning bolt
    "skill_bolt": (P("stall_purple"), polygon([(.56, .14), (.26, .56), (.48, .56), (.40, .88), (.74, .42),
                                               (.52, .42), (.62, .14)])),
    # a whirl: three arcs round the middle
    "skill_spin": (P("stall_green"), union(minus(ring(.5, .5, .14, .30), polygon([(.5, .5), (1, .2), (1, .8)])),
                                           ring(.5, .5, .06, .10))),
}


def fish(body, fin, tall):
    c = Canvas(48, 32)
    shape = union(ellipse(.44, .5, .34, .22 * tall), polygon([(.70, .5), (.96, .2), (.96, .8)]))
    inner = union(ellipse(.44, .5, .31, .19 * tall), polygon([(.73, .5), (.93, .27), (.93, .73)]))
    outlined(c, shape, inner, body)
    c.fill(polygon([(.32, .5 - .18 * tall), (.5, .5 - .32 * tall), (.56, .5 - .16 * tall)]), fin)
    c.fill(ellipse(.52, .58, .08, .05 * tall), shade(body, .8))
    c.fill(circle(.22, .44, .06), (1, 1, 1, 1))
    c.fill(circle(.21, .44, .03), P("ink"))
    return c


FISH = [
    (P("stall_orange"), P("stall_yellow"), 1.0),
    (P("stall_blue"), (0.7, 0.9, 1.0, 1), 0.8),
    (P("stall_red"), (1, 1, 1, 1), 1.2),
    (P("stall_green"), P("stall_yellow"), 0.9),
    (P("stall_purple"), P("lantern_glow"), 1.1),
    (P("coin_gold"), P("stall_orange"), 1.3),
]


def doll(dress, hair, skin=(0.98, 0.82, 0.66, 1)):
    c = Canvas(32, 48)
    outlined(c, polygon([(.5, .40), (.86, .96), (.14, .96)]), polygon([(.5, .44), (.80, .92), (.20, .92)]), dress)
    outlined(c, circle(.5, .30, .22), circle(.5, .30, .19), skin)
    c.fill(minus(circle(.5, .26, .21), box(0, .28, 1, 1)), hair)
    c.fill(circle(.42, .33, .025), P("ink"))
    c.fill(circle(.58, .33, .025), P("ink"))
    c.fill(box(.30, .60, .70, .64), shade(dress, .7))
    return c


DOLLS = [
    (P("stall_red"), (0.2, 0.12, 0.08, 1)),
    (P("stall_blue"), (0.9, 0.75, 0.3, 1)),
    (P("stall_green"), (0.1, 0.08, 0.08, 1)),
    (P("stall_yellow"), (0.55, 0.28, 0.12, 1)),
    (P("stall_purple"), (0.95, 0.95, 0.95, 1)),
    (P("stall_orange"), (0.35, 0.2, 0.55, 1)),
]


def prize(kind):
    c = Canvas(32, 32)
    if kind == "gift":
        outlined(c, box(.12, .34, .88, .92, .04), box(.16, .38, .84, .88), P("stall_red"))
        c.fill(box(.44, .38, .56, .88), P("stall_yellow"))
        c.fill(union(ellipse(.38, .28, .12, .08), ellipse(.62, .28, .12, .08)), P("stall_yellow"))
    elif kind == "balloon":
        c.fill(polygon([(.5, .7), (.52, .96), (.49, .96)]), P("ui_text"))
        outlined(c, ellipse(.5, .4, .3, .34), ellipse(.5, .4, .26, .30), P("stall_blue"))
        c.fill(ellipse(.4, .28, .06, .09), (1, 1, 1, .5))
    elif kind == "lollipop":
        c.fill(box(.46, .5, .54, .96), P("ui_text"))
        outlined(c, circle(.5, .36, .3), circle(.5, .36, .26), P("stall_purple"))
        c.fill(ring(.5, .36, .1, .16), P("lantern_glow"))
    elif kind == "trophy":
        outlined(c, union(polygon([(.2, .12), (.8, .12), (.66, .52), (.34, .52)]), box(.42, .5, .58, .74),
                          box(.26, .74, .74, .9)),
                 union(polygon([(.24, .16), (.76, .16), (.63, .48), (.37, .48)]), box(.45, .5, .55, .76),
                       box(.3, .77, .7, .86)), P("coin_gold"))
    elif kind == "lantern":
        c.fill(box(.46, .04, .54, .16), P("ink"))
        outlined(c, ellipse(.5, .5, .34, .36), ellipse(.5, .5, .30, .32), P("lantern_red"))
        c.fill(ellipse(.5, .5, .14, .2), P("lantern_glow"))
        c.fill(box(.36, .84, .64, .94), P("coin_gold"))
    elif kind == "pinwheel":
        c.fill(box(.47, .5, .53, .98), P("ui_text"))
        colours = [P("stall_red"), P("stall_yellow"), P("stall_green"), P("stall_blue")]
        for i, col in enumerate(colours):
            a = math.pi / 2 * i
            tip = (.5 + math.cos(a) * .4, .45 + math.sin(a) * .4)
            side = (.5 + math.cos(a + .9) * .24, .45 + math.sin(a + .9) * .24)
            c.fill(polygon([(.5, .45), tip, side]), col)
        c.fill(circle(.5, .45, .05), P("ink"))
    return c


PRIZES = ["gift", "balloon", "lollipop", "trophy", "lantern", "pinwheel"]


def map_marker():
    c = Canvas(32, 32)
    pin = union(circle(.5, .38, .3), polygon([(.24, .5), (.76, .5), (.5, .97)]))
    pin_in = union(circle(.5, .38, .26), polygon([(.28, .5), (.72, .5), (.5, .91)]))
    outlined(c, pin, pin_in, P("stall_red"))
    c.fill(circle(.5, .38, .11), P("ui_text"))
    return c


def checkpoint():
    c = Canvas(32, 32)
    c.fill(box(.2, .08, .28, .94), P("ink"))
    outlined(c, polygon([(.26, .08), (.9, .24), (.26, .44)]), polygon([(.29, .13), (.82, .24), (.29, .38)]),
             P("stall_green"))
    c.fill(ellipse(.24, .93, .18, .05), (0, 0, 0, .4))
    return c


def button_round():
    c = Canvas(64, 64)
    c.fill(circle(.5, .53, .47), (0, 0, 0, .35))
    c.fill(circle(.5, .5, .46), P("ui_panel_edge"))
    c.fill(circle(.5, .5, .40), P("ui_panel"))
    c.fill(ellipse(.5, .3, .26, .1), (1, 1, 1, .12))
    return c


def button_rect():
    c = Canvas(64, 32)
    c.fill(box(.02, .08, .98, .98, .18), (0, 0, 0, .35))
    c.fill(box(.02, .02, .98, .92, .18), P("lantern_warm"))
    c.fill(box(.06, .1, .94, .84, .14), P("stall_orange"))
    c.fill(box(.1, .14, .9, .36, .1), (1, 1, 1, .2))
    return c


def panel():
    c = Canvas(32, 32)  # drawn as a nine-slice with 8 px borders
    c.fill(box(0, 0, 1, 1, .25), P("ui_panel_edge"))
    c.fill(box(.09, .09, .91, .91, .17), P("ui_panel", .94))
    return c


def joystick_base():
    c = Canvas(64, 64)
    c.fill(circle(.5, .5, .48), (1, 1, 1, .14))
    c.fill(ring(.5, .5, .44, .48), (1, 1, 1, .45))
    for a in range(4):
        ang = math.pi / 2 * a
        cx, cy = .5 + math.cos(ang) * .36, .5 + math.sin(ang) * .36
        c.fill(circle(cx, cy, .04), (1, 1, 1, .45))
    return c


def joystick_knob():
    c = Canvas(32, 32)
    c.fill(circle(.5, .5, .47), P("lantern_warm", .9))
    c.fill(circle(.5, .5, .36), P("lantern_glow", .9))
    c.fill(ellipse(.42, .36, .14, .08), (1, 1, 1, .4))
    return c


def all_icons():
    icons = {
        "coin": coin(P("coin_gold"), box(.44, .3, .56, .7)),
        "enemy_coin": coin(P("enemy_coin"), polygon(star_points(.5, .5, .2, .09))),
        "star": icon_star(),
        "heart": icon_heart(),
        "map_marker": map_marker(),
        "checkpoint": checkpoint(),
        "button_round": button_round(),
        "button_rect": button_rect(),
        "panel": panel(),
        "joystick_base": joystick_base(),
        "joystick_knob": joystick_knob(),
    }
    for name, (bg, sym) in SKILLS.items():
        icons[name] = skill(bg, sym)
    for i, args in enumerate(FISH, 1):
        icons[f"fish_{i}"] = fish(*args)
    for i, args in enumerate(DOLLS, 1):
        icons[f"doll_{i}"] = doll(*args)
    for i, kind in enumerate(PRIZES, 1):
        icons[f"prize_{i}"] = prize(kind)
    return icons


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "art")
    os.makedirs(out, exist_ok=True)
    icons = all_icons()
    for name, canvas in sorted(icons.items()):
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(canvas.png())
    palette = {
        "about": "The night market's colours: warm lantern light, a dark blue-violet sky, strong stall paints. "
                 "Hex sRGB. Icons in this folder are drawn from these by tools/make_art.py.",
        "colours": PALETTE,
        "icons": {name: [c.w, c.h] for name, c in sorted(icons.items())},
        "nine_slice": {"panel": [8, 8, 8, 8]},
        "prizes": {f"prize_{i}": kind for i, kind in enumerate(PRIZES, 1)},
        "skills": list(SKILLS.keys()),
    }
    with open(os.path.join(out, "palette.json"), "w") as f:
        json.dump(palette, f, indent=2, sort_keys=True)
        f.write("\n")
    print(f"wrote {len(icons)} icons and palette.json to {out}")


if __name__ == "__main__":
    main()
