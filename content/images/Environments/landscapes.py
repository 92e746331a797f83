#!/usr/bin/env python3
# Writes the fourteen world backdrops beside this file: one landscape per world, by day and by night,
# the same shapes in both. Square pictures with the horizon at the middle, so that covering any screen
# from 9:21 to 21:9 keeps the land in view. Nights stay dark enough everywhere for the board's warm
# digits and lines to read on them (contrast of 4.5:1 or more). Deterministic: seeded per world.
import math
import pathlib
import random

SIZE = 1000
HERE = pathlib.Path(__file__).parent


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def hexc(c):
    return "#%02x%02x%02x" % c


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def night_of(c, amount=0.72, tint=(16, 24, 52)):
    # Night: most of the light gone, what is left leaning blue.
    return mix(c, tint, amount)


def ridge(rng, y, amp, n, rough=0.0):
    # A smooth skyline from left to right: the sum of a few sines with random phases.
    waves = [(rng.uniform(0.6, 2.8), rng.uniform(0, 6.283), rng.uniform(0.3, 1.0)) for _ in range(n)]
    pts = []
    for i in range(0, SIZE + 21, 20):
        x = i / SIZE
        v = sum(a * math.sin(2 * math.pi * f * x + p) for f, p, a in waves) / n
        v += rough * rng.uniform(-1, 1)
        pts.append((i, y - amp * v))
    return pts


def area(pts, color, opacity=1.0):
    d = "M0 %d " % SIZE + " ".join("L%.1f %.1f" % p for p in pts) + " L%d %d Z" % (SIZE, SIZE)
    return '<path d="%s" fill="%s"%s/>' % (d, hexc(color), "" if opacity >= 1 else ' fill-opacity="%.2f"' % opacity)


class Picture:
    def __init__(self, night):
        self.night = night
        self.defs = []
        self.body = []

    def c(self, day_color, amount=0.72):
        c = rgb(day_color) if isinstance(day_color, str) else day_color
        return night_of(c, amount) if self.night else c

    def sky(self, top, horizon):
        t, h = self.c(top, 0.8), self.c(horizon, 0.8)
        if not self.night:
            # A deep day sky, so that the title's warm lettering and the glass keep their contrast.
            t, h = mix(t, (14, 26, 51), 0.4), mix(h, (14, 26, 51), 0.3)
        self.defs.append('<linearGradient id="sky" x1="0%%" y1="0%%" x2="0%%" y2="100%%"><stop offset="0" stop-color="%s"/>'
                         '<stop offset="0.55" stop-color="%s"/></linearGradient>' % (hexc(t), hexc(h)))
        self.body.append('<rect width="%d" height="%d" fill="url(#sky)"/>' % (SIZE, SIZE))

    def light(self, rng):
        # The stars draw from their own generator, so that day and night keep the same land.
        stars = random.Random(977)
        if self.night:
            for _ in range(140):
                x, y = stars.uniform(0, SIZE), stars.uniform(0, 470)
                r = stars.choice([0.8, 1.0, 1.2, 1.6])
                self.body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#dfe8ff" fill-opacity="%.2f"/>'
                                 % (x, y, r, stars.uniform(0.15, 0.32)))
            self.defs.append('<radialGradient id="glow"><stop offset="0" stop-color="#cfdcff" stop-opacity="0.35"/>'
                             '<stop offset="1" stop-color="#cfdcff" stop-opacity="0"/></radialGradient>')
            # The moon sits at the very top, where no number of the board lies, and in the middle, where a
            # phone's bar has no buttons.
            self.body.append('<circle cx="500" cy="52" r="80" fill="url(#glow)"/>')
            self.body.append('<circle cx="500" cy="52" r="24" fill="#e8eefc" fill-opacity="0.85"/>')
            self.body.append('<circle cx="509" cy="46" r="21" fill="%s" fill-opacity="0.9"/>' % hexc(self.c("#30507a", 0.8)))
        else:
            self.defs.append('<radialGradient id="glow"><stop offset="0" stop-color="#fff4c8" stop-opacity="0.5"/>'
                             '<stop offset="1" stop-color="#fff4c8" stop-opacity="0"/></radialGradient>')
            self.body.append('<circle cx="720" cy="250" r="150" fill="url(#glow)"/>')
            self.body.append('<circle cx="720" cy="250" r="40" fill="#fff1c0" fill-opacity="0.9"/>')

    def clouds(self, rng, count=5):
        for _ in range(count):
            x, y = rng.uniform(0, SIZE), rng.uniform(120, 400)
            col = self.c("#9fb6cf", 0.85)
            for k in range(4):
                self.body.append('<ellipse cx="%.0f" cy="%.0f" rx="%.0f" ry="%.0f" fill="%s" fill-opacity="%.2f"/>'
                                 % (x + k * 40 - 60, y + rng.uniform(-8, 8), rng.uniform(50, 90), rng.uniform(14, 24),
                                    hexc(col), 0.10 if self.night else 0.22))

    def add(self, svg):
        self.body.append(svg)

    def svg(self, comment):
        return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d">\n'
                '  <!-- %s -->\n  <defs>%s</defs>\n  %s\n</svg>\n' % (SIZE, SIZE, SIZE, SIZE, comment, "".join(self.defs),
                                                                  "\n  ".join(self.body)))


def tree_round(p, x, y, h, trunk, leaves):
    p.add('<rect x="%.0f" y="%.0f" width="%.0f" height="%.0f" fill="%s"/>' % (x - h * 0.05, y - h * 0.45, h * 0.1, h * 0.45,
                                                                          hexc(p.c(trunk))))
    for dx, dy, r in [(0, -0.62, 0.3), (-0.18, -0.5, 0.22), (0.18, -0.52, 0.22)]:
        p.add('<circle cx="%.0f" cy="%.0f" r="%.0f" fill="%s"/>' % (x + dx * h, y + dy * h, r * h, hexc(p.c(leaves))))


def pine(p, x, y, h, color):
    w = h * 0.34
    pts = []
    for k in range(4):
        ty = y - h + k * h * 0.22
        pts.append("M%.0f %.0f L%.0f %.0f L%.0f %.0f Z" % (x, ty, x - w * (0.5 + k * 0.2), ty + h * 0.34, x + w * (0.5 + k * 0.2),
                                                        ty + h * 0.34))
    p.add('<path d="%s" fill="%s"/>' % (" ".join(pts), hexc(p.c(color))))
    p.add('<rect x="%.0f" y="%.0f" width="%.0f" height="%.0f" fill="%s"/>' % (x - h * 0.03, y - h * 0.1, h * 0.06, h * 0.12,
                                                                          hexc(p.c(color))))


def cypress(p, rng, x, y, h, trunk, crown, moss):
    p.add('<path d="M%.0f %.0f L%.0f %.0f L%.0f %.0f L%.0f %.0f Z" fill="%s"/>'
          % (x - h * 0.08, y, x - h * 0.03, y - h * 0.7, x + h * 0.03, y - h * 0.7, x + h * 0.08, y, hexc(p.c(trunk))))
    for dx, dy, rx, ry in [(0, -0.78, 0.28, 0.12), (-0.2, -0.7, 0.2, 0.09), (0.22, -0.68, 0.2, 0.09)]:
        p.add('<ellipse cx="%.0f" cy="%.0f" rx="%.0f" ry="%.0f" fill="%s"/>' % (x + dx * h, y + dy * h, rx * h, ry * h,
                                                                             hexc(p.c(crown))))
    for _ in range(9):
        mx = x + rng.uniform(-0.35, 0.35) * h
        my = y - h * rng.uniform(0.62, 0.72)
        p.add('<path d="M%.0f %.0f q%.0f %.0f %.0f %.0f" stroke="%s" stroke-width="%.1f" fill="none" stroke-linecap="round" '
              'stroke-opacity="0.8"/>' % (mx, my, rng.uniform(-6, 6), h * 0.12, rng.uniform(-4, 4), h * rng.uniform(0.15, 0.3),
                                          hexc(p.c(moss)), h * 0.012))


def water(p, y, color, shine):
    p.add('<rect x="0" y="%d" width="%d" height="%d" fill="%s"/>' % (y, SIZE, SIZE - y, hexc(p.c(color))))
    for k in range(14):
        yy = y + 18 + k * (SIZE - y) / 14
        p.add('<path d="M%d %.0f H%d" stroke="%s" stroke-opacity="%.2f" stroke-width="2"/>'
              % (80 + (k * 97) % 300, yy, 520 + (k * 131) % 420, hexc(p.c(shine)), 0.10 if p.night else 0.18))


def meadow(p, rng):
    p.sky("#2f5d8c", "#8bb6cf")
    p.light(rng)
    p.clouds(rng)
    p.add(area(ridge(rng, 560, 40, 3), p.c("#4f8a5a")))
    p.add(area(ridge(rng, 620, 30, 3), p.c("#3f7a47")))
    for x in (140, 300, 810):
        tree_round(p, x, 640 + rng.uniform(-10, 10), 120, "#5a4330", "#2f6b3a")
    p.add(area(ridge(rng, 700, 25, 2), p.c("#3a7040")))
    for _ in range(260):
        x, y = rng.uniform(0, SIZE), rng.uniform(720, 990)
        col = rng.choice(["#f3e6a0", "#f0b7c9", "#e8eef8", "#c7b5f0"])
        p.add('<circle cx="%.0f" cy="%.0f" r="%.1f" fill="%s" fill-opacity="0.85"/>' % (x, y, rng.uniform(2, 4.5), hexc(p.c(col, 0.8))))


def moorland(p, rng):
    p.sky("#3a5a80", "#a5b7c4")
    p.light(rng)
    p.clouds(rng, 7)
    p.add(area(ridge(rng, 560, 55, 4), p.c("#6d6a7c")))
    p.add(area(ridge(rng, 610, 40, 3), p.c("#6b5a66")))
    p.add(area(ridge(rng, 680, 30, 3), p.c("#7a5c5e")))
    for _ in range(6):
        x, y = rng.uniform(50, 950), rng.uniform(720, 900)
        p.add('<ellipse cx="%.0f" cy="%.0f" rx="%.0f" ry="%.0f" fill="%s"/>' % (x, y, rng.uniform(18, 40), rng.uniform(10, 20),
                                                                             hexc(p.c("#8a8790"))))
    for _ in range(180):
        x, y = rng.uniform(0, SIZE), rng.uniform(700, 990)
        p.add('<circle cx="%.0f" cy="%.0f" r="%.1f" fill="%s" fill-opacity="0.7"/>' % (x, y, rng.uniform(2, 4), hexc(p.c("#9a6a9e", 0.8))))


def bayou(p, rng):
    p.sky("#3b5f6e", "#b6c4a8")
    p.light(rng)
    p.add(area(ridge(rng, 560, 25, 3), p.c("#4e6a4a")))
    water(p, 600, "#3f5a52", "#cfe0d8")
    for x, h in ((110, 340), (330, 260), (700, 300), (900, 380)):
        cypress(p, rng, x, 640, h, "#3d3a2e", "#3f5a3a", "#8c9a7a")


def blackwater(p, rng):
    p.sky("#2c4660", "#8fa3b0")
    p.light(rng)
    p.clouds(rng, 4)
    p.add(area(ridge(rng, 540, 35, 3), p.c("#3d5450")))
    p.add(area(ridge(rng, 590, 25, 3), p.c("#344a42")))
    p.add('<path d="M0 700 C250 640 420 760 600 690 S900 640 1000 690 L1000 860 C760 820 520 900 300 840 S80 830 0 860 Z" '
          'fill="%s"/>' % hexc(p.c("#1f2c33")))
    p.add('<path d="M40 760 C260 720 470 800 640 750" stroke="%s" stroke-opacity="0.2" stroke-width="3" fill="none"/>'
          % hexc(p.c("#b9c7cf")))
    p.add(area([(i, 870 + 20 * math.sin(i / 90.0)) for i in range(0, SIZE + 21, 20)], p.c("#2f4336")))
    for _ in range(70):
        x = rng.uniform(0, SIZE)
        y = rng.choice([rng.uniform(640, 700), rng.uniform(860, 990)])
        p.add('<path d="M%.0f %.0f q%.0f %.0f %.0f %.0f" stroke="%s" stroke-width="3" fill="none"/>'
              % (x, y, rng.uniform(-6, 6), -30, rng.uniform(-8, 8), -rng.uniform(30, 60), hexc(p.c("#4b6548"))))


def flooded(p, rng):
    p.sky("#34607a", "#a8c4c8")
    p.light(rng)
    p.clouds(rng, 3)
    p.add(area(ridge(rng, 560, 30, 3), p.c("#4a7056")))
    water(p, 620, "#456a6a", "#d8ecec")
    for _ in range(9):
        x = rng.uniform(30, 970)
        h = rng.uniform(220, 360)
        tree_round(p, x, 640, h, "#4a3f32", "#3a6a44")
        p.add('<rect x="%.0f" y="640" width="%.0f" height="%.0f" fill="%s" fill-opacity="0.35"/>'
              % (x - h * 0.05, h * 0.1, h * 0.4, hexc(p.c("#4a3f32"))))


def swamp(p, rng):
    p.sky("#3d5548", "#a9b48c")
    p.light(rng)
    p.add(area(ridge(rng, 570, 20, 3), p.c("#4f5f3e")))
    water(p, 610, "#4a5632", "#c8d0a0")
    for _ in range(4):
        x, h = rng.uniform(60, 940), rng.uniform(180, 300)
        p.add('<path d="M%.0f 640 L%.0f %.0f M%.0f %.0f L%.0f %.0f M%.0f %.0f L%.0f %.0f" stroke="%s" stroke-width="9" '
              'stroke-linecap="round" fill="none"/>' % (x, x + 6, 640 - h, x + 4, 640 - h * 0.6, x + h * 0.3, 640 - h * 0.8,
                                                       x + 2, 640 - h * 0.4, x - h * 0.25, 640 - h * 0.6, hexc(p.c("#3b3a30"))))
    for _ in range(40):
        x, y = rng.uniform(0, SIZE), rng.uniform(700, 980)
        p.add('<ellipse cx="%.0f" cy="%.0f" rx="%.0f" ry="%.0f" fill="%s"/>' % (x, y, rng.uniform(14, 26), rng.uniform(5, 9),
                                                                             hexc(p.c("#5f7a3a"))))
    for _ in range(90):
        x = rng.uniform(0, SIZE)
        p.add('<path d="M%.0f 645 l%.0f %.0f" stroke="%s" stroke-width="3"/>' % (x, rng.uniform(-6, 6), -rng.uniform(20, 60),
                                                                              hexc(p.c("#55663a"))))


def dark_forest(p, rng):
    p.sky("#22354a", "#6f8392")
    p.light(rng)
    p.add(area(ridge(rng, 540, 30, 3), p.c("#2c3d3a")))
    for layer, (base, col, hmin, hmax, count) in enumerate(((600, "#24352f", 160, 260, 26), (680, "#1c2a24", 220, 340, 18),
                                                          (780, "#141f1a", 300, 460, 12))):
        for _ in range(count):
            pine(p, rng.uniform(-20, 1020), base + rng.uniform(-10, 20), rng.uniform(hmin, hmax), col)
    p.add('<rect x="0" y="780" width="%d" height="%d" fill="%s"/>' % (SIZE, SIZE - 780, hexc(p.c("#141f1a"))))


WORLDS = [("meadow", meadow, 1, "a flowered meadow"), ("moorland", moorland, 2, "open moorland with heather"),
          ("bayou", bayou, 3, "a bayou with moss hanging from the cypresses"),
          ("blackwater-river", blackwater, 4, "a dark river between reeds"),
          ("flooded-forest", flooded, 5, "a forest standing in water"), ("swamp", swamp, 6, "a swamp with dead trees"),
          ("dark-forest", dark_forest, 7, "a dark pine forest")]

for name, draw, seed, what in WORLDS:
    for night in (False, True):
        p = Picture(night)
        draw(p, random.Random(seed))
        when = "night" if night else "day"
        (HERE / ("%s-%s.svg" % (name, when))).write_text(p.svg("The %s backdrop by %s: %s. Made by landscapes.py." % (name, when, what)))
