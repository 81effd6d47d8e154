#!/usr/bin/env python3
"""Drafts the shipped track layouts (assets/Gyrell/Layout/Layout_{A,B,C}_NN.track).

The .track files are the source of truth and may be edited by hand; running this again
overwrites them with fresh drafts. Each draft is a plan shape made of straights and arcs
(closed by construction), a height profile along it (gentle descents, pushed lifts), and the
checkpoints: coins spread round the loop, pushers every unit on every stretch that does not
fall at least 2 %, and one at the entry.

  A  workshop: a wavy oval, more and deeper waves with the level
  B  tower:    a helix descending round a core, the return lift climbing round the outside;
               it grows upwards (levels 9-16 stand 6 units taller)
  C  greenhouse: a figure of eight whose lobes cross on an overpass; the lobes stretch
Levels 9-16 of A and C reach 6 units further to the right.

Usage: tools/layout/draft_tracks.py [OUTPUT_DIR]
"""
import math
import os
import sys

WIDTH = 1.2        # floor width: 1.5 x the largest ball's diameter (0.8)
WALL = 0.65        # over 0.75 x that diameter
THICKNESS = 0.08
MAX_STRAIGHT_SPAN = 1.0     # control points at most this far apart on straights
MAX_ARC_STEP = 22.5         # and this many degrees of turn apart on arcs
PUSH_SPACING = 1.0
PUSH_BELOW_SLOPE = -0.02    # stretches falling less than 2 % are pushed
SLOPE_SMOOTHING = 2.0       # world units over which slope changes are blended
HELIX_DROP = 1.15           # B: height between two turns of the helix


class Turtle:
    """Walks the plan (x, z), heading in degrees (0 = +x, 90 = +z); left turns add heading."""

    def __init__(self, x=0.0, z=0.0, heading=0.0):
        self.x, self.z, self.h = x, z, heading
        self.points = [(x, z)]
        self.tags = []  # (point index, tag)

    def straight(self, length):
        if length <= 1e-6:
            return
        n = max(1, math.ceil(length / MAX_STRAIGHT_SPAN - 1e-9))
        dx, dz = math.cos(math.radians(self.h)), math.sin(math.radians(self.h))
        for i in range(1, n + 1):
            self.points.append((self.x + dx * length * i / n, self.z + dz * length * i / n))
        self.x += dx * length
        self.z += dz * length

    def arc(self, degrees, radius):
        """Positive degrees turn left, negative right."""
        n = max(1, math.ceil(abs(degrees) / MAX_ARC_STEP - 1e-9))
        side = 1 if degrees > 0 else -1
        cx = self.x + radius * math.cos(math.radians(self.h + 90 * side))
        cz = self.z + radius * math.sin(math.radians(self.h + 90 * side))
        a0 = math.atan2(self.z - cz, self.x - cx)
        for i in range(1, n + 1):
            a = a0 + math.radians(degrees) * i / n
            self.points.append((cx + radius * math.cos(a), cz + radius * math.sin(a)))
        self.x, self.z = self.points[-1]
        self.h += degrees

    def tag(self, name):
        self.tags.append((len(self.points) - 1, name))


def arc_lengths(plan):
    s = [0.0]
    for i in range(1, len(plan)):
        s.append(s[-1] + math.dist(plan[i - 1], plan[i]))
    return s


def smooth_profile(total, pieces, samples_per_unit=20):
    """pieces: [(length, slope)] covering the loop; returns y(s) with blended slope changes, closed."""
    n = max(8, int(total * samples_per_unit))
    ds = total / n
    raw = []
    bounds = []
    acc = 0.0
    for length, slope in pieces:
        bounds.append((acc, acc + length, slope))
        acc += length
    for k in range(n):
        s = (k + 0.5) * ds
        for a, b, slope in bounds:
            if a <= s < b or (b == bounds[-1][1] and s >= a):
                raw.append(slope)
                break
    # Closed: make the net rise zero, then blend with a periodic moving average.
    mean = sum(raw) / n
    raw = [v - mean for v in raw]
    w = max(1, int(SLOPE_SMOOTHING / ds / 2))
    smooth = []
    for k in range(n):
        smooth.append(sum(raw[(k + j) % n] for j in range(-w, w + 1)) / (2 * w + 1))
    ys = [0.0]
    for k in range(n):
        ys.append(ys[-1] + smooth[k] * ds)

    def y_at(s):
        s = s % total
        f = s / ds
        k = min(int(f), n - 1)
        return ys[k] + (ys[k + 1] - ys[k]) * (f - k)

    def slope_at(s):
        return smooth[min(int((s % total) / ds), n - 1)]

    return y_at, slope_at


def u_of(s_list, s):
    """Control-point index plus fraction at arc length s along the control polygon."""
    total = s_list[-1]
    s = s % total
    for i in range(len(s_list) - 1):
        if s_list[i] <= s <= s_list[i + 1]:
            span = s_list[i + 1] - s_list[i]
            return i + ((s - s_list[i]) / span if span > 0 else 0)
    return 0.0


def write_track(path, title, notes, theme, plan, y_at, slope_at, coins, offset=(0.0, 0.0, 0.0)):
    if math.dist(plan[0], plan[-1]) < 1e-6:
        plan = plan[:-1]
    loop = plan + [plan[0]]
    s_list = arc_lengths(loop)
    total = s_list[-1]
    pts = [(x + offset[0], y_at(s) + offset[1], z + offset[2]) for (x, z), s in zip(loop, s_list)]
    lines = [f"# {title}", *[f"# {n}" for n in notes],
             f"theme {theme}", f"width {WIDTH}", f"wall {WALL}", f"thickness {THICKNESS}", "samples 0", ""]
    lines += [f"point {x:.3f} {y:.3f} {z:.3f}" for x, y, z in pts]
    lines += ["", "entry 0", "push 0"]
    # Coins spread evenly round the loop, clear of the entry.
    for c in range(coins):
        s = total * (c + 0.5) / coins
        lines.append(f"coin {u_of(s_list, s):.3f}")
    # Pushers on every stretch that does not fall at least 2 %.
    k = 0
    steps = int(total / PUSH_SPACING)
    pushed = [slope_at(i * PUSH_SPACING) > PUSH_BELOW_SLOPE for i in range(steps)]
    runs = []
    i = 0
    while i < steps:
        if pushed[i]:
            j = i
            while j + 1 < steps and pushed[j + 1]:
                j += 1
            runs.append((i, j))
            i = j + 1
        else:
            i += 1
    for a, b in runs:
        ua, ub = u_of(s_list, a * PUSH_SPACING), u_of(s_list, b * PUSH_SPACING)
        if a == b:
            lines.append(f"push {ua:.3f}")
        else:
            lines.append(f"pushrow {ua:.3f} {ub:.3f} {PUSH_SPACING}")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return total


# Type A: a wavy oval. Each half: a straight, outward waves, a straight, a half turn.
A_LEVELS = {
    # level: (half-turn radius, [wave angles per half])
    1: (1.9, []),
    2: (2.1, []),
    3: (2.1, [40]),
    4: (2.2, [55]),
    5: (2.2, [70]),
    6: (2.3, [35, 35]),
    7: (2.3, [45, 45]),
    8: (2.4, [55, 50]),
}
A_WAVE_RADIUS = 1.5
A_STRAIGHT = {1: 1.5, 2: 2.0, 3: 0.5, 4: 0.5, 5: 0.4, 6: 0.3, 7: 0.3, 8: 0.25}
A_EXTRA_WAVES = {9: [], 10: [30], 11: [40], 12: [30, 30], 13: [35, 35], 14: [40, 35], 15: [30, 30, 25], 16: [35, 30, 25]}


def wave_advance(deg, r):
    return 4 * r * math.sin(math.radians(deg))


def draft_a(level):
    base = min(level, 8)
    radius, waves = A_LEVELS[base]
    straight = A_STRAIGHT[base]
    extra = 0.0
    if level > 8:
        waves = waves + A_EXTRA_WAVES[level]
        extra = 6.0 - sum(wave_advance(d, A_WAVE_RADIUS) for d in A_EXTRA_WAVES[level])
    t = Turtle(0, -radius, 0)  # bottom straight heading +x; the loop runs anticlockwise
    for _ in range(2):
        t.straight(straight)
        for d in waves:  # outward is to the right
            t.arc(-d, A_WAVE_RADIUS)
            t.arc(2 * d, A_WAVE_RADIUS)
            t.arc(-d, A_WAVE_RADIUS)
        t.straight(straight + extra)
        t.arc(180, radius)
    plan = t.points
    xs = [p[0] for p in plan]
    shift = -(min(xs) + max(xs)) / 2 if level <= 8 else None
    if level > 8:  # keep the left end where level 8 has it, reach 6 further right
        left8 = draft_extent_a(8)
        shift = left8 - min(xs)
    total = arc_lengths(plan + [plan[0]])[-1]
    lift = 0.25 * total
    drop = 0.03 * (total - lift)
    y_at, slope_at = smooth_profile(total, [(total - lift, -0.03), (lift, drop / lift)])
    coins = 2 + (level - 1) // 3
    return plan, y_at, slope_at, coins, (shift, 0.0, 0.0), f"wavy oval, {len(waves)} waves a side"


def draft_extent_a(level):
    radius, waves = A_LEVELS[level]
    straight = A_STRAIGHT[level]
    t = Turtle(0, -radius, 0)
    for _ in range(2):
        t.straight(straight)
        for d in waves:
            t.arc(-d, A_WAVE_RADIUS)
            t.arc(2 * d, A_WAVE_RADIUS)
            t.arc(-d, A_WAVE_RADIUS)
        t.straight(straight)
        t.arc(180, radius)
    xs = [p[0] for p in t.points]
    return min(xs) - (min(xs) + max(xs)) / 2


# Type B: a helix of `turns` (a whole number and a half) round a core, then a return loop.
B_LEVELS = {1: (2.2, 0.5), 2: (2.5, 0.5), 3: (2.2, 1.5), 4: (2.4, 1.5), 5: (2.6, 1.5), 6: (2.3, 2.5), 7: (2.5, 2.5),
            8: (2.7, 2.5), 9: (2.5, 3.5), 10: (2.7, 3.5), 11: (2.5, 4.5), 12: (2.7, 4.5), 13: (2.6, 5.5),
            14: (2.7, 6.0 + 0.5), 15: (2.6, 7.5), 16: (2.8, 7.5)}
B_CLEAR = 3.6      # return stretch kept level beside the helix before it may climb
B_MAX_LIFT = 0.5   # rise over run on the lift


def draft_b(level):
    radius, turns = B_LEVELS[level]
    helix = 2 * math.pi * radius * turns
    height = HELIX_DROP * turns
    semicircle = math.pi * radius
    # The lift climbs on the return loop beyond the helix's footprint.
    climb = max(height / B_MAX_LIFT, semicircle + 2.0)
    reach = max(B_CLEAR + 0.5, (climb - semicircle) / 2 + B_CLEAR)
    t = Turtle(-radius, 0, -90)
    t.arc(360 * turns, radius)
    t.straight(reach)
    t.arc(180, radius)
    t.straight(reach)
    plan = t.points
    total = arc_lengths(plan + [plan[0]])[-1]
    level_run = B_CLEAR
    lift = total - helix - 2 * level_run
    pieces = [(helix, -height / helix), (level_run, 0.0), (lift, height / lift), (level_run, 0.0)]
    y_at, slope_at = smooth_profile(total, pieces)
    coins = 2 + (level - 1) // 3
    # Levels 1-8 stand on the ground; 9-16 rise 6 more, centred on the framing's pan.
    top = max(y_at(s) for s in [i * 0.1 for i in range(int(total * 10))])
    bottom = min(y_at(s) for s in [i * 0.1 for i in range(int(total * 10))])
    zs = [p[1] for p in plan]
    return plan, y_at, slope_at, coins, (0.0, -(top + bottom) / 2, -(min(zs) + max(zs)) / 2), \
        f"helix of {turns} turns, radius {radius}"


# Type C: a figure of eight; the first lobe runs downhill, crosses under on the overpass, and
# the second lobe lifts back up. Lobes stretch along x.
C_LEVELS = {1: (1.6, 0.0, 0.0), 2: (1.7, 0.5, 0.5), 3: (1.7, 1.0, 1.0), 4: (1.8, 1.25, 1.25), 5: (1.8, 1.5, 1.5),
            6: (1.9, 1.5, 1.5), 7: (1.9, 1.75, 1.75), 8: (2.0, 1.75, 1.75)}
C_OVERPASS = 1.3   # height between the two passes through the crossing


def draft_c(level):
    base = min(level, 8)
    radius, left, right = C_LEVELS[base]
    if level > 8:
        right += 6.0
        radius = C_LEVELS[8][0] + 0.08 * (level - 8)  # fuller lobes as the level rises
    s_side = radius
    t = Turtle(0, 0, 45)
    # Right lobe, clockwise: stretched where it heads +x and -x.
    t.straight(s_side)
    t.arc(-45, radius)
    t.straight(right)        # heading 0 (+x)
    t.arc(-180, radius)
    t.straight(right)        # heading -180 (-x)
    t.arc(-45, radius)
    t.straight(2 * s_side)   # through the crossing, heading 135
    # Left lobe, anticlockwise.
    t.arc(45, radius)
    t.straight(left)         # heading 180 (-x)
    t.arc(180, radius)
    t.straight(left)         # heading 360 (+x)
    t.arc(45, radius)
    t.straight(s_side)       # back to the crossing, heading 45
    plan = t.points
    total = arc_lengths(plan + [plan[0]])[-1]
    half = total / 2
    y_at, slope_at = smooth_profile(total, [(half, -C_OVERPASS / half), (half, C_OVERPASS / half)])
    coins = 2 + (level - 1) // 3
    xs = [p[0] for p in plan]
    zs = [p[1] for p in plan]
    if level <= 8:
        shift = -(min(xs) + max(xs)) / 2
    else:
        shift = draft_c_left(8) - min(xs)
    return plan, y_at, slope_at, coins, (shift, 0.0, -(min(zs) + max(zs)) / 2), \
        f"figure of eight, lobes stretched {left:.2f} and {right:.2f}"


def draft_c_left(level):
    plan = draft_c(level)[0]
    xs = [p[0] for p in plan]
    return min(xs) - (min(xs) + max(xs)) / 2


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../assets/Gyrell/Layout")
    os.makedirs(out, exist_ok=True)
    for theme, draft in (("A", draft_a), ("B", draft_b), ("C", draft_c)):
        for level in range(1, 17):
            plan, y_at, slope_at, coins, offset, what = draft(level)
            name = f"Layout_{theme}_{level:02d}"
            total = write_track(os.path.join(out, name + ".track"), f"{name}: {what}",
                                [f"balls: {3 + 2 * level}"], theme, plan, y_at, slope_at, coins, offset)
            print(f"{name}: {total:.1f} units, {coins} coins")


if __name__ == "__main__":
    main()
