"""The countryside round a level's routes: roads and paths along them, houses, fences and
signposts by the stops, trees, bushes and grass beside the roads, and ponds off them.

The scene generators hand over their routes (polylines of world points; a ring in the air
counts by where it stands on the map) and their stops; everything placed here keeps clear of
every route, so nothing stands on a road or under a flight line. The pieces are mesh renderers,
children of the terrain, which sets them down on the ground and keeps flat ground round the
houses, stables, ponds and troughs; the ones a rider must not pass through (posts, fences,
houses, troughs, tree trunks) carry a solid collider.
"""
import math
import random

from common import obj, comp, solid


def _seg_dist(p, a, b):
    ax, az, bx, bz = a[0], a[2], b[0], b[2]
    dx, dz = bx - ax, bz - az
    l2 = dx * dx + dz * dz
    t = 0 if l2 < 1e-9 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[2] - az) * dz) / l2))
    return math.hypot(p[0] - (ax + dx * t), p[2] - (az + dz * t))


def _r(v):
    return round(v, 2)


class World:
    """routes: list of (points, width, kind); stops: points where the course halts."""

    def __init__(self, seed, origin, half_size):
        self.rng = random.Random(seed)
        self.origin = origin
        self.half = half_size
        self.segments = []  # (a, b, half width)
        self.stops = []
        self.taken = []  # (point, radius) of what was placed
        self.roads = []
        self.ponds = []
        self.children = []

    # ------------------------------------------------------------ what must stay clear

    def route(self, points, width=6, kind="road", draw=True, drawn=None):
        """Keeps `width` clear along the points; draws a strip `drawn` wide (else `width`)."""
        pts = [[p[0], 0, p[2]] for p in points]
        for a, b in zip(pts, pts[1:]):
            self.segments.append((a, b, width * 0.5))
        if len(pts) == 1:
            self.segments.append((pts[0], pts[0], width * 0.5))
        if draw and len(pts) > 1:
            self.roads.append({"points": [[_r(p[0]), 0, _r(p[2])] for p in pts], "width": drawn or width,
                               "kind": kind})

    def keep_clear(self, point, radius):
        self.taken.append(([point[0], 0, point[2]], radius))

    def stop(self, point):
        self.stops.append([point[0], 0, point[2]])

    def clearance(self, p):
        """Distance from p to the nearest road edge, stop or placed piece (negative inside)."""
        d = 1e9
        for a, b, hw in self.segments:
            d = min(d, _seg_dist(p, a, b) - hw)
        for s in self.stops:
            d = min(d, math.hypot(p[0] - s[0], p[2] - s[2]) - 5)
        for q, r in self.taken:
            d = min(d, math.hypot(p[0] - q[0], p[2] - q[2]) - r)
        return d

    def inside(self, p, margin=20):
        return (abs(p[0] - self.origin[0]) < self.half - margin and abs(p[2] - self.origin[2]) < self.half - margin)

    def fits(self, p, radius, gap=1.5):
        return self.inside(p) and self.clearance(p) >= radius + gap

    # ------------------------------------------------------------ placing

    def put(self, kind, p, yaw=0, color=None, scale=None, radius=1.0):
        c = comp("MeshRenderer", shape=kind)
        if color:
            c["color"] = color
        local = [_r(p[0] - self.origin[0]), 0, _r(p[2] - self.origin[2])]
        part = solid(kind)
        o = obj(f"{kind.capitalize()}{len(self.children)}", [c], [part] if part else None, position=local,
                rotation=[0, _r(yaw), 0] if yaw else None, scale=scale)
        self.children.append(o)
        self.keep_clear(p, radius)
        return o

    def around(self, centre, dist, radius, tries=16, start=None):
        """A free spot about dist from centre, or None."""
        a0 = self.rng.uniform(0, 360) if start is None else start
        for k in range(tries):
            a = math.radians(a0 + k * 360.0 / tries)
            d = dist + self.rng.uniform(-1.5, 1.5)
            p = [centre[0] + math.sin(a) * d, 0, centre[2] + math.cos(a) * d]
            if self.fits(p, radius):
                return p
        return None

    @staticmethod
    def facing(p, q):
        """Yaw turning +z (a building's door) from p towards q."""
        return math.degrees(math.atan2(q[0] - p[0], q[2] - p[2]))

    def building(self, kind, near, dist, radius, color=None):
        p = self.around(near, dist, radius)
        if p:
            self.put(kind, p, self.facing(p, near), color, radius=radius)
        return p

    def fence_run(self, near, dist, pieces=3):
        """A short run of fence across the way out from a stop, kept off the roads."""
        for _ in range(10):
            a = self.rng.uniform(0, 2 * math.pi)
            c = [near[0] + math.sin(a) * dist, 0, near[2] + math.cos(a) * dist]
            # Along the circle round the stop: the fence's x axis is the tangent.
            tx, tz = math.cos(a), -math.sin(a)
            spots = [[c[0] + tx * 2 * (k - (pieces - 1) / 2), 0, c[2] + tz * 2 * (k - (pieces - 1) / 2)]
                     for k in range(pieces)]
            if all(self.fits(s, 1.0) for s in spots):
                yaw = math.degrees(a)  # turns the fence's x axis onto the tangent
                for s in spots:
                    self.put("fence", s, yaw, radius=1.0)
                return True
        return False

    def pond(self, near, dist, radius):
        for k in range(24):
            p = self.around(near, dist + k, radius + 3, tries=8)
            if p:
                self.ponds.append({"center": [_r(p[0]), 0, _r(p[2])], "radius": radius})
                self.keep_clear(p, radius + 3)
                return p
        return None

    def line_roads(self, step=9.0, chance=0.6):
        """Trees and bushes beside every road, clear of every other route (the terrain grows the
        grass near the camera)."""
        greens = [[0.25, 0.5, 0.22, 1], [0.3, 0.55, 0.25, 1], [0.22, 0.42, 0.2, 1]]
        for a, b, hw in list(self.segments):
            length = math.hypot(b[0] - a[0], b[2] - a[2])
            if length < 1:
                continue
            ux, uz = (b[0] - a[0]) / length, (b[2] - a[2]) / length
            n = int(length // step)
            for k in range(n):
                t = (k + 0.5 + self.rng.uniform(-0.3, 0.3)) * step
                for side in (-1, 1):
                    if self.rng.random() > chance:
                        continue
                    roll = self.rng.random()
                    kind, radius = ("tree", 2.5) if roll < 0.45 else ("bush", 1.0)
                    off = hw + radius + 2.0 + self.rng.uniform(0, 3)
                    p = [a[0] + ux * t - uz * off * side, 0, a[2] + uz * t + ux * off * side]
                    if not self.fits(p, radius):
                        continue
                    size = self.rng.uniform(0.85, 1.25)
                    self.put(kind, p, self.rng.uniform(0, 360), self.rng.choice(greens) if kind == "tree" else None,
                             [_r(size)] * 3, radius=radius)

    def copse(self, centre, count, spread):
        """A small wood: trees and bushes round a point off the roads."""
        for _ in range(count * 3):
            if count <= 0:
                break
            a, d = self.rng.uniform(0, 2 * math.pi), self.rng.uniform(0, spread)
            p = [centre[0] + math.sin(a) * d, 0, centre[2] + math.cos(a) * d]
            kind, radius = ("tree", 2.5) if self.rng.random() < 0.7 else ("bush", 1.0)
            if self.fits(p, radius, 2.5):
                size = self.rng.uniform(0.9, 1.4)
                self.put(kind, p, self.rng.uniform(0, 360), None, [_r(size)] * 3, radius=radius)
                count -= 1
