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
MAX_STRAIGHT_SPAN = 0.05    # the turtle's own points: dense, resampled evenly on writing
MAX_ARC_STEP = 1.0
PUSH_SPACING = 1.0
COIN_CLEARANCE = 1.7         # coin centre to pusher centre: half of each box plus 0.95
PUSH_BELOW_SLOPE = -0.02    # stretches falling less than 2 % are pushed
SLOPE_SMOOTHING = 2.0       # world units over which slope changes are blended
HELIX_DROP = 1.3           # B: height between two turns of the helix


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


def ease_curvature(plan, reach=0.6):
    """Averages the dense plan over `reach` units each way: a straight runs into an arc, and one
    arc into the opposite one, through a short blend instead of a jump in curvature (a jump makes
    the smooth curve through the points overshoot into a tighter bend)."""
    n = len(plan)
    loop = plan + [plan[0]]
    step = arc_lengths(loop)[-1] / n
    w = max(1, int(reach / step))
    out = []
    for i in range(n):
        xs = [plan[(i + j) % n] for j in range(-w, w + 1)]
        out.append((sum(p[0] for p in xs) / len(xs), sum(p[1] for p in xs) / len(xs)))
    return out


def resample(plan, spacing):
    """The closed plan at evenly spaced points: a smooth curve through evenly spaced points keeps
    the radius of the arcs it follows (unequal spans make it wander)."""
    loop = plan + [plan[0]]
    s = arc_lengths(loop)
    total = s[-1]
    n = max(8, round(total / spacing))
    out = []
    j = 0
    for k in range(n):
        target = total * k / n
        while s[j + 1] < target:
            j += 1
        f = (target - s[j]) / (s[j + 1] - s[j]) if s[j + 1] > s[j] else 0
        out.append((loop[j][0] + (loop[j + 1][0] - loop[j][0]) * f, loop[j][1] + (loop[j + 1][1] - loop[j][1]) * f))
    return out


def write_track(path, title, notes, theme, plan, y_at, slope_at, coins, offset=(0.0, 0.0, 0.0), spacing=0.6):
    if math.dist(plan[0], plan[-1]) < 1e-6:
        plan = plan[:-1]
    plan = resample(ease_curvature(plan), spacing)
    loop = plan + [plan[0]]
    s_list = arc_lengths(loop)
    total = s_list[-1]
    pts = [(x + offset[0], y_at(s) + offset[1], z + offset[2]) for (x, z), s in zip(loop, s_list)]
    lines = [f"# {title}", *[f"# {n}" for n in notes],
             f"theme {theme}", f"width {WIDTH}", f"wall {WALL}", f"thickness {THICKNESS}", "samples 0", ""]
    lines += [f"point {x:.3f} {y:.3f} {z:.3f}" for x, y, z in pts[:-1]]
    lines.append(lines[-len(pts) + 1])  # the first point again, exactly, closes the loop
    lines += ["", "entry 0"]
    # Pushers every unit on every stretch that does not fall at least 2 %, and at the entry.
    steps = int(total / PUSH_SPACING)
    pushed = [i == 0 or slope_at(i * PUSH_SPACING) > PUSH_BELOW_SLOPE for i in range(steps)]
    pusher_at = [i * PUSH_SPACING for i in range(steps) if pushed[i]]

    # Coins spread round the loop, each on a descent clear of every pusher: a ball touching a
    # coin and another checkpoint at once would earn on every step, so the boxes stay a ball's
    # diameter and more apart.
    def clear(x):
        return all(min(abs(x - p), total - abs(x - p)) >= COIN_CLEARANCE for p in pusher_at)

    placed = []
    for c in range(coins):
        target = total * (c + 0.5) / coins
        for k in range(int(total / 0.1)):
            candidates = [target + k * 0.1, target - k * 0.1]
            found = next((x % total for x in candidates if clear(x % total) and
                          all(min(abs(x % total - q), total - abs(x % total - q)) >= 2.5 for q in placed)), None)
            if found is not None:
                placed.append(found)
                break
        else:
            if c < 2:
                raise SystemExit(f"{path}: no room for coin {c + 1}")
            print(f"{path}: no room for coin {c + 1}, left out")
    for x in sorted(placed):
        lines.append(f"coin {u_of(s_list, x):.3f}")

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
    3: (2.1, [30]),
    4: (2.2, [40]),
    5: (2.3, [50]),
    6: (2.4, [60]),
    7: (2.5, [65]),
    8: (2.6, [70]),
}
A_WAVE_RADIUS = 1.9
A_STRAIGHT = {1: 0.75, 2: 1.5, 3: 0.5, 4: 0.4, 5: 0.3, 6: 0.25, 7: 0.25, 8: 0.2}
# Levels 9-16: level 8's oval with one more wave a side in the 6 extra units.
A_EXTRA_WAVES = {9: [], 10: [20], 11: [30], 12: [35], 13: [40], 14: [45], 15: [50], 16: [52]}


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
B_LEVELS = {1: (2.3, 0.5), 2: (2.5, 0.5), 3: (2.3, 1.5), 4: (2.4, 1.5), 5: (2.6, 1.5), 6: (2.35, 2.5), 7: (2.5, 2.5),
            8: (2.7, 2.5), 9: (2.5, 3.5), 10: (2.7, 3.5), 11: (2.5, 4.5), 12: (2.7, 4.5), 13: (2.6, 5.5),
            14: (2.8, 5.5), 15: (2.7, 6.5), 16: (2.9, 6.5)}
B_CLEAR = 3.6 + SLOPE_SMOOTHING  # return stretch kept level beside the helix (and its blend)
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
    coins = 2 + (level - 1) // 2  # the lift is long and has none, so more on the helix
    # Levels 1-8 stand on the ground; 9-16 rise 6 more, centred on the framing's pan.
    top = max(y_at(s) for s in [i * 0.1 for i in range(int(total * 10))])
    bottom = min(y_at(s) for s in [i * 0.1 for i in range(int(total * 10))])
    zs = [p[1] for p in plan]
    return plan, y_at, slope_at, coins, (0.0, -(top + bottom) / 2, -(min(zs) + max(zs)) / 2), \
        f"helix of {turns} turns, radius {radius}"


# Type C: a figure of eight; the first lobe runs downhill, crosses under on the overpass, and
# the second lobe lifts back up. Lobes stretch along x.
C_LEVELS = {1: (1.6, 0.0, 0.0), 2: (1.7, 0.5, 0.5), 3: (1.7, 1.0, 1.0), 4: (1.75, 1.2, 1.2), 5: (1.8, 1.3, 1.3),
            6: (1.85, 1.35, 1.35), 7: (1.9, 1.4, 1.4), 8: (1.95, 1.45, 1.45)}
C_OVERPASS = 1.4   # height between the two passes through the crossing


def c_plan(radius, left, right):
    t = Turtle(0, 0, 45)
    t.straight(radius)
    t.arc(-45, radius)
    t.straight(right)
    t.arc(-180, radius)
    t.straight(right)
    t.arc(-45, radius)
    t.straight(2 * radius)
    t.arc(45, radius)
    t.straight(left)
    t.arc(180, radius)
    t.straight(left)
    t.arc(45, radius)
    t.straight(radius)
    return t.points


def c_width(radius, left, right):
    xs = [p[0] for p in c_plan(radius, left, right)]
    return max(xs) - min(xs)


def draft_c(level):
    base = min(level, 8)
    radius, left, right = C_LEVELS[base]
    if level > 8:
        right += 6.0
        radius = C_LEVELS[8][0] + 0.08 * (level - 8)  # fuller lobes as the level rises
        # The fuller lobes widen the eight: shorten the long stretch so the right end stays
        # 6 beyond level 8's.
        right -= c_width(radius, left, right) - (c_width(*C_LEVELS[8]) + 6.0)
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
    s_list = arc_lengths(plan + [plan[0]])
    total = s_list[-1]
    # The second pass through the crossing, where the loop runs under its start.
    crossing = min(range(len(plan) // 4, 3 * len(plan) // 4), key=lambda i: math.hypot(*plan[i]))
    under = s_list[crossing]
    y_at, slope_at = smooth_profile(total, [(under, -C_OVERPASS / under), (total - under, C_OVERPASS / (total - under))])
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
            spacing = {"A": 0.55, "B": 0.8, "C": 0.6}[theme]  # under 22.5° of turn on the tightest arcs
            total = write_track(os.path.join(out, name + ".track"), f"{name}: {what}",
                                [f"balls: {3 + 2 * level}"], theme, plan, y_at, slope_at, coins, offset, spacing)
            print(f"{name}: {total:.1f} units, {coins} coins")


if __name__ == "__main__":  # noqa
    main()
