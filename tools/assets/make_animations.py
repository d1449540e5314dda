#!/usr/bin/env python3
"""Writes the application's looping vector animations (Lottie JSON) into app/assets/icons/.

Only features Qt Lottie draws are used: shape layers with groups of rect / ellipse / path,
solid fill and stroke, and keyframed group transforms (position, scale, rotation, opacity).
Every animated value ends on the value it starts with, so each file loops without a jump.

    python3 tools/assets/make_animations.py            # writes into app/assets/icons
    python3 tools/assets/make_animations.py OUT_DIR
"""
import json
import os
import sys

FPS = 30

# Palette of the two themes.
PRIMARY = 0x004FF9
SECONDARY = 0x3D5EC3
BUTTON = 0x4E6CEF
DARK = 0x003747
TEAL = 0x2D6A78
WHITE = 0xFFFFFF


def rgb(c, opacity=100):
    return [round(((c >> 16) & 255) / 255, 4), round(((c >> 8) & 255) / 255, 4),
            round((c & 255) / 255, 4), opacity / 100]


def static(v):
    return {"a": 0, "k": v}


def anim(keys, ease=True):
    """keys: [(frame, value), ...]; the first and last value should match for a loop.
    Written in the keyframe form with explicit end values ("s" and "e"), the one Qt Lottie 6.4
    interpolates."""
    out = []
    for (t, v), (_, nv) in zip(keys, keys[1:]):
        v = v if isinstance(v, list) else [v]
        nv = nv if isinstance(nv, list) else [nv]
        k = {"t": t, "s": v, "e": nv}
        if ease:
            k["o"] = {"x": [0.42], "y": [0]}
            k["i"] = {"x": [0.58], "y": [1]}
        else:
            k["o"] = {"x": [0], "y": [0]}
            k["i"] = {"x": [1], "y": [1]}
        out.append(k)
    # The closing keyframe carries its time only: Qt Lottie takes the end value from the
    # previous segment and stops interpolating when this one has a start value.
    out.append({"t": keys[-1][0]})
    return {"a": 1, "k": out}


def prop(v):
    return v if isinstance(v, dict) else static(v)


# Paint opacity goes both into the paint's opacity and the colour's alpha: Qt Lottie reads
# only the alpha, other players only the opacity.
def fill(c, opacity=100):
    return {"ty": "fl", "c": static(rgb(c, opacity)), "o": static(opacity), "r": 1}


def stroke(c, width, opacity=100):
    return {"ty": "st", "c": static(rgb(c, opacity)), "o": static(opacity), "w": static(width),
            "lc": 2, "lj": 2, "ml": 4}


def rect(cx, cy, w, h, r=0):
    return {"ty": "rc", "d": 1, "p": static([cx, cy]), "s": static([w, h]), "r": static(r)}


def ellipse(cx, cy, w, h=None):
    return {"ty": "el", "d": 1, "p": static([cx, cy]), "s": static([w, w if h is None else h])}


def path(points, closed=True, ins=None, outs=None):
    """A path through points; ins / outs are bezier tangents relative to each point."""
    n = len(points)
    return {"ty": "sh", "d": 1, "ks": static({
        "i": ins or [[0, 0]] * n, "o": outs or [[0, 0]] * n,
        "v": [list(p) for p in points], "c": closed})}


def group(items, p=(0, 0), a=(0, 0), s=(100, 100), r=0, o=100):
    """items are listed back to front. Lottie draws the first entry on top, so sub-groups are
    reversed and strokes go before fills; the group's transform closes the list."""
    subs = [i for i in items if i["ty"] == "gr"]
    shapes = [i for i in items if i["ty"] in ("rc", "el", "sh")]
    strokes = [i for i in items if i["ty"] == "st"]
    fills = [i for i in items if i["ty"] == "fl"]
    assert not (subs and shapes), "a group holds either sub-groups or shapes"
    tr = {"ty": "tr", "p": prop(list(p) if isinstance(p, tuple) else p),
          "a": prop(list(a)), "s": prop(list(s) if isinstance(s, tuple) else s),
          "r": prop(r), "o": prop(o), "sk": static(0), "sa": static(0)}
    return {"ty": "gr", "it": list(reversed(subs)) + shapes + strokes + fills + [tr]}


def layer(index, name, shapes, op, scale=100):
    """shapes are listed back to front, like the items of a group."""
    return {"ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1, "ao": 0,
            "ks": {"o": static(100), "r": static(0), "p": static([0, 0, 0]),
                   "a": static([0, 0, 0]), "s": static([scale, scale, 100])},
            "shapes": list(reversed(shapes)), "ip": 0, "op": op, "st": 0, "bm": 0}


def animation(name, w, h, op, layers):
    # Lottie draws the first layer on top; callers list layers back to front.
    ordered = list(reversed(layers))
    for i, l in enumerate(ordered, 1):
        l["ind"] = i
    return {"v": "5.7.4", "fr": FPS, "ip": 0, "op": op, "w": w, "h": h, "nm": name,
            "ddd": 0, "assets": [], "layers": ordered}


def pulse(t0, period, low, high, total):
    """Scale keys that rise to high and fall back to low once, starting at t0."""
    half = period // 2
    keys = [(0, low)]
    if t0 > 0:
        keys.append((t0, low))
    keys += [(t0 + half, high), (t0 + period, low)]
    if t0 + period < total:
        keys.append((total, low))
    return anim([(t, [v, v]) for t, v in keys])


# --- loading2: three dots growing in turn ------------------------------------------------

def loading():
    op = 36
    colours = [BUTTON, SECONDARY, PRIMARY]
    layers = []
    for i, c in enumerate(colours):
        cx = 50 + i * 50
        dot = group([ellipse(0, 0, 32), fill(c), stroke(WHITE, 3)],
                    p=(cx, 100), s=pulse(i * 6, 18, 60, 115, op))
        layers.append(layer(0, "dot%d" % i, [dot], op))
    return animation("loading", 200, 200, op, layers)


# --- empty: an open tray that bobs above its shadow, with dots drifting out ----------------

def empty():
    op = 60
    bob = anim([(0, [125, 128]), (30, [125, 118]), (60, [125, 128])])
    shadow = group([ellipse(0, 0, 120, 16), fill(SECONDARY, 25)],
                   p=(125, 205), s=anim([(0, [100, 100]), (30, [82, 82]), (60, [100, 100])]))
    back = [(-52, -14), (52, -14), (40, -34), (-40, -34)]
    tray = group([
        group([path(back), fill(WHITE), stroke(SECONDARY, 5)]),
        group([path([(-60, -10), (-30, -10), (-20, 6), (20, 6), (30, -10), (60, -10),
                     (60, 44), (-60, 44)]), fill(BUTTON), stroke(SECONDARY, 5)]),
        group([path([(-20, 6), (20, 6)], closed=False), stroke(WHITE, 4)]),
    ], p=bob)
    layers = [layer(0, "shadow", [shadow], op), layer(0, "tray", [tray], op)]
    for i, (x, delay) in enumerate([(100, 0), (125, 20), (150, 40)]):
        y0, y1 = 100, 50
        keys = [(0, [x, y0])] if delay == 0 else [(0, [x, y0]), (delay, [x, y0])]
        keys += [(delay + 20, [x, y1])]
        if delay + 20 < op:
            keys.append((op, [x, y0]))
        ok = [(0, 0)] if delay == 0 else [(0, 0), (delay, 0)]
        ok += [(delay + 8, 100), (delay + 20, 0)]
        if delay + 20 < op:
            ok.append((op, 0))
        mote = group([ellipse(0, 0, 10), fill(SECONDARY)],
                     p=anim(keys, ease=False), o=anim(ok, ease=False))
        layers.insert(1, layer(0, "mote%d" % i, [mote], op))
    return animation("empty", 250, 250, op, layers)


# --- notification: a bell that swings from its top, then rests -----------------------------

def notification():
    op = 60
    swing = [(0, 0), (6, 18), (14, -16), (22, 11), (30, -7), (36, 3), (42, 0), (60, 0)]
    lag = [(0, 0), (8, 24), (16, -22), (24, 15), (32, -9), (38, 4), (44, 0), (60, 0)]
    pivot = (50, 16)
    body_pts = [(50, 24), (70, 44), (72, 64), (80, 72), (20, 72), (28, 64), (30, 44)]
    body_in = [[-12, 0], [0, -12], [0, -6], [-6, -3], [0, 0], [0, 4], [0, 12]]
    body_out = [[12, 0], [0, 12], [0, 4], [0, 0], [6, -3], [0, -6], [0, -12]]
    clapper = group([ellipse(50, 78, 14), fill(SECONDARY)],
                    p=pivot, a=pivot, r=anim(lag))
    bell = group([
        group([ellipse(50, 18, 10), fill(SECONDARY)]),
        group([path(body_pts, ins=body_in, outs=body_out), fill(BUTTON)]),
        group([rect(50, 72, 64, 7, 3.5), fill(SECONDARY)]),
        group([path([(40, 36), (36, 52)], closed=False), stroke(WHITE, 4, 70)]),
    ], p=pivot, a=pivot, r=anim(swing))
    return animation("notification", 100, 100, op,
                     [layer(0, "clapper", [clapper], op), layer(0, "bell", [bell], op)])


# --- video_loading: a play button with two rings spreading out -----------------------------

def video_loading():
    op = 60
    layers = []
    for i, start in enumerate([0, op // 2]):
        def keys(v0, v1):
            # The second ring runs half a cycle behind: it starts midway, restarts at start.
            if start == 0:
                return [(0, v0), (op, v1)]
            mid = (v0 + v1) / 2
            return [(0, mid), (start - 1, v1), (start, v0), (op, mid)]
        sk = keys(100, 170)
        ok = keys(90, 0)
        ring = group([ellipse(0, 0, 80), stroke(BUTTON, 6)], p=(100, 100),
                     s=anim([(t, [v, v]) for t, v in sk], ease=False),
                     o=anim(ok, ease=False))
        layers.append(layer(0, "ring%d" % i, [ring], op))
    disc = group([
        group([ellipse(0, 0, 84), fill(BUTTON)]),
        group([path([(-12, -20), (22, 0), (-12, 20)]), fill(WHITE), stroke(WHITE, 6)]),
    ], p=(100, 100), s=anim([(0, [100, 100]), (30, [106, 106]), (60, [100, 100])]))
    layers.append(layer(0, "play", [disc], op))
    return animation("video_loading", 200, 200, op, layers)


# --- data_en / data_dark: a school with a waving flag, an open book and sparkles -----------

def school_scene(name, size, pal):
    op = 90
    k = size / 500 * 100  # the scene is drawn on a 500 grid and scaled as a whole
    L = []

    def add(nm, shapes):
        L.append(layer(0, nm, shapes, op, scale=round(k, 3)))

    add("halo", [group([ellipse(0, 0, 400), fill(pal["halo"], pal["halo_o"])], p=(250, 250),
                       s=anim([(0, [100, 100]), (45, [104, 104]), (90, [100, 100])]))])
    for i, (x, y, w, dx) in enumerate([(120, 90, 70, 30), (380, 130, 56, -24)]):
        puffs = [ellipse(0, 0, w, w * 0.6), ellipse(w * 0.35, 4, w * 0.7, w * 0.45),
                 ellipse(-w * 0.35, 6, w * 0.6, w * 0.38)]
        # The outline is painted under the fill so the puffs merge into one cloud.
        cloud = group([group(puffs + [stroke(pal["cloud_edge"], 6)]),
                       group(puffs + [fill(pal["cloud"])])],
                      p=anim([(0, [x, y]), (45, [x + dx, y]), (90, [x, y])]))
        add("cloud%d" % i, [cloud])
    add("ground", [group([rect(250, 332, 340, 12, 6), fill(pal["ground"], pal["ground_o"])])])
    add("school", [
        group([rect(250, 84, 4, 64), fill(pal["pole"])]),
        group([rect(250, 255, 220, 142, 6), fill(pal["wall"])]),
        group([path([(124, 190), (250, 116), (376, 190)]), fill(pal["roof"])]),
        group([ellipse(250, 162, 30), fill(WHITE)]),
        group([path([(250, 150), (250, 162), (259, 167)], closed=False),
               stroke(pal["wall"], 3)]),
        group([rect(185, 230, 34, 30, 4), rect(315, 230, 34, 30, 4),
               rect(185, 284, 34, 30, 4), rect(315, 284, 34, 30, 4), fill(WHITE)]),
        group([rect(250, 296, 44, 60, 4), fill(pal["door"])]),
        group([ellipse(261, 298, 6), fill(pal["wall"])]),
    ])
    flag = group([path([(0, 0), (44, 10), (0, 22)]), fill(pal["flag"])], p=(252, 54),
                 s=anim([(0, [100, 100]), (15, [72, 92]), (30, [100, 100]),
                         (45, [80, 96]), (60, [100, 100]), (90, [100, 100])]))
    add("flag", [flag])
    # Open book in front of the school, floating gently.
    left = [(250, 392), (178, 378), (166, 440), (250, 452)]
    right = [(250, 392), (322, 378), (334, 440), (250, 452)]
    lines = []
    for j in range(3):
        y = 398 + j * 14
        lines.append(path([(188, y - 4), (238, y + 6)], closed=False))
        lines.append(path([(312, y - 4), (262, y + 6)], closed=False))
    book = group([
        group([path([(250, 400), (168, 386), (156, 448), (250, 464), (344, 448), (332, 386)]),
               fill(pal["cover"])]),
        group([path(left), path(right), fill(WHITE), stroke(pal["page_edge"], 3)]),
        group(lines + [stroke(pal["ink"], 3, 60)]),
        group([path([(250, 392), (250, 452)], closed=False), stroke(pal["page_edge"], 3)]),
    ], p=anim([(0, [0, 0]), (45, [0, -10]), (90, [0, 0])]))
    add("book", [book])
    star = [(0, -12), (3, -3), (12, 0), (3, 3), (0, 12), (-3, 3), (-12, 0), (-3, -3)]
    for i, (x, y, t0) in enumerate([(110, 220, 0), (400, 250, 30), (140, 380, 60),
                                    (370, 400, 15)]):
        spark = group([path(star), fill(pal["spark"])], p=(x, y),
                      s=pulse(t0, 30, 40, 130, op))
        add("spark%d" % i, [spark])
    return animation(name, size, size, op, L)


LIGHT = {"halo": PRIMARY, "halo_o": 8, "cloud": WHITE, "cloud_edge": BUTTON, "ground": TEAL,
         "ground_o": 60, "pole": DARK, "wall": SECONDARY, "roof": PRIMARY, "door": DARK,
         "flag": BUTTON, "cover": PRIMARY, "page_edge": SECONDARY, "ink": SECONDARY,
         "spark": BUTTON}
DARK_SCENE = {"halo": TEAL, "halo_o": 45, "cloud": WHITE, "cloud_edge": WHITE, "ground": WHITE,
              "ground_o": 35, "pole": WHITE, "wall": SECONDARY, "roof": BUTTON, "door": DARK,
              "flag": WHITE, "cover": BUTTON, "page_edge": TEAL, "ink": TEAL,
              "spark": WHITE}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "app", "assets", "icons")
    os.makedirs(out, exist_ok=True)
    files = {
        "loading2.json": loading(),
        "empty.json": empty(),
        "notification.json": notification(),
        "video_loading.json": video_loading(),
        "data_en.json": school_scene("data_en", 500, LIGHT),
        "data_dark.json": school_scene("data_dark", 400, DARK_SCENE),
    }
    for name, doc in files.items():
        with open(os.path.join(out, name), "w", encoding="utf-8") as f:
            json.dump(doc, f, separators=(",", ":"))
            f.write("\n")


if __name__ == "__main__":
    main()
