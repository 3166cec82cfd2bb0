#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a sprite's contact outline into its SVG, from the art itself.

    tools/outline/outline.py assets/sprites/sIslandTerrain.svg '#e9d7a2'

In every frame group the first path filled with the given colour is the outline
(for a terrain piece: the solid sand, where the beach begins). Its curves are
flattened, the points thinned to within half a unit of the curve, and the
result written to the root tag as data-shape: one outline a frame, frames parted by
';', points 'x,y' in the frame's own units. The game tests points and boxes against
these outlines instead of the whole frame. Run it again whenever the art changes.
"""
import math
import re
import sys

TOLERANCE = 0.5  # units the thinned outline may stray from the curve
STEPS = 12        # straight pieces a curve is flattened into


def tokens(d):
    return re.findall(r"[MmLlHhVvCcSsQqTtZz]|-?(?:\d+\.?\d*|\.\d+)(?:e-?\d+)?", d)


def flatten(d):
    pts, cur, start, cmd = [], (0.0, 0.0), (0.0, 0.0), None
    toks = tokens(d)
    i = 0

    def num():
        nonlocal i
        v = float(toks[i])
        i += 1
        return v

    while i < len(toks):
        if re.match(r"[A-Za-z]", toks[i]):
            cmd = toks[i]
            i += 1
            if cmd in "Zz":
                cur = start
                continue
        rel = cmd.islower()
        ox, oy = cur if rel else (0.0, 0.0)
        c = cmd.upper()
        if c == "M" or c == "L":
            cur = (ox + num(), oy + num())
            if c == "M":
                start = cur
                cmd = "l" if rel else "L"
            pts.append(cur)
        elif c == "H":
            cur = (ox + num() if rel else num(), cur[1])
            pts.append(cur)
        elif c == "V":
            cur = (cur[0], oy + num() if rel else num())
            pts.append(cur)
        elif c == "C":
            p1 = (ox + num(), oy + num())
            p2 = (ox + num(), oy + num())
            p3 = (ox + num(), oy + num())
            p0 = cur
            for k in range(1, STEPS + 1):
                t = k / STEPS
                a, b, cc, e = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
                pts.append((a * p0[0] + b * p1[0] + cc * p2[0] + e * p3[0],
                            a * p0[1] + b * p1[1] + cc * p2[1] + e * p3[1]))
            cur = p3
        else:
            sys.exit("outline: path command %s is not read here" % cmd)
    if len(pts) > 1 and math.dist(pts[0], pts[-1]) < 1e-6:
        pts.pop()
    return pts


def thin(pts, tol):
    def seg_dist(p, a, b):
        ax, ay, bx, by = a[0], a[1], b[0], b[1]
        dx, dy = bx - ax, by - ay
        L = dx * dx + dy * dy
        t = 0 if L == 0 else max(0, min(1, ((p[0] - ax) * dx + (p[1] - ay) * dy) / L))
        return math.dist(p, (ax + t * dx, ay + t * dy))

    def dp(seq):
        if len(seq) < 3:
            return seq
        worst, idx = 0, 0
        for k in range(1, len(seq) - 1):
            dd = seg_dist(seq[k], seq[0], seq[-1])
            if dd > worst:
                worst, idx = dd, k
        if worst <= tol:
            return [seq[0], seq[-1]]
        return dp(seq[: idx + 1])[:-1] + dp(seq[idx:])

    # Split the closed ring at its two farthest-apart points and thin each half.
    far = max(range(len(pts)), key=lambda k: math.dist(pts[0], pts[k]))
    ring = pts + [pts[0]]
    return dp(ring[: far + 1])[:-1] + dp(ring[far:])[:-1]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    path, fill = sys.argv[1], sys.argv[2]
    svg = open(path).read()
    groups = re.split(r"<g transform=\"translate\(", svg)[1:]
    outlines = []
    for g in groups:
        m = re.search(r"<path d=\"([^\"]+)\" fill=\"%s\"" % re.escape(fill), g)
        if not m:
            sys.exit("outline: a frame of %s has no path filled %s" % (path, fill))
        pts = thin(flatten(m.group(1)), TOLERANCE)
        outlines.append(" ".join("%g,%g" % (round(x, 1), round(y, 1)) for x, y in pts))
    shape = ";".join(outlines)
    root_end = svg.index(">", svg.index("<svg"))
    root = svg[:root_end]
    root = re.sub(r' data-shape="[^"]*"', "", root)
    svg = root + ' data-shape="%s"' % shape + svg[root_end:]
    open(path, "w").write(svg)
    print("%s: %s points" % (path, ", ".join(str(len(o.split())) for o in outlines)))


if __name__ == "__main__":
    main()
