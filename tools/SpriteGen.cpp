// gyrell_spritegen OUTPUT_DIR: draws the interface's sprites into one atlas, Atlas.png (and the
// same pixels undecoded in Atlas.rgba, which the game loads), with its
// index Atlas.txt ("name x y width height left bottom right top": the sprite's pixel rectangle
// from the atlas's bottom-left corner and its slicing border). Every picture is a signed
// distance shape evaluated per pixel, so edges are smooth at any size; nothing is copied from
// anywhere and the output is the same on every run.
//
// Panels and buttons are white (the interface tints them); icons carry their own colours.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each sprite gets one square cell of 128 pixels. Eight columns by four rows make an atlas of 1024
// by 512 pixels with room for 32 sprites.
constexpr int kCell = 128;
constexpr int kColumns = 8;
constexpr int kRows = 4;
constexpr int kWidth = kCell * kColumns;
constexpr int kHeight = kCell * kRows;
constexpr int kMargin = 2;  // transparent pixels round every sprite, so neighbours never bleed
constexpr double kPi = 3.14159265358979323846;

struct Vec {
    double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Length(Vec a) { return std::sqrt(Dot(a, a)); }

// Channels run from 0 to 1 with straight alpha: the colour is not multiplied by a, and Over
// depends on that.
struct Color {
    double r = 0, g = 0, b = 0, a = 0;
};
// Takes 0xRRGGBB; 0xB8860B gives r = 184/255, about 0.72. Alpha is passed apart because the hex
// value has no place for it.
Color Rgb(int hex, double alpha = 1) {
    return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, alpha};
}
// Does not limit t, so callers clamp it to 0..1 first; alpha is mixed along with the colour.
Color Mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// --- Signed distances, in the sprite's own units (the sprite spans -1..1 on its shorter side,
// y up); negative inside. ---
double Circle(Vec p, double r) { return Length(p) - r; }
// `half` is the full half size, corners included: the box is shrunk by r and the result grown back
// by r. Past a corner the length of q counts, inside the larger negative side does. With half {1,
// 1} and r 0.55, the point (1, 0) gives q = (0.55, -0.45) and a distance of 0.55 - 0.55 = 0, right
// on the edge.
double RoundBox(Vec p, Vec half, double r) {
    Vec q{std::abs(p.x) - half.x + r, std::abs(p.y) - half.y + r};
    Vec outside{std::max(q.x, 0.0), std::max(q.y, 0.0)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0) - r;
}
// A line with round ends: h is the nearest place along a to b, held to 0..1 so that points beyond
// an end measure to that end. The two ends must differ, since their squared distance is the
// divisor.
double Segment(Vec p, Vec a, Vec b, double r) {
    Vec pa = p - a, ba = b - a;
    double h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0, 1.0);
    return Length(pa - ba * h) - r;
}
// Any simple polygon, by the even-odd rule.
double Polygon(Vec p, const std::vector<Vec>& v) {
    // d holds the smallest squared distance to an edge, so one square root at the end is enough.
    // The list needs at least one vertex, and neighbouring vertices must differ because the
    // squared edge length is a divisor.
    double d = Dot(p - v[0], p - v[0]);
    double s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec e = v[j] - v[i], w = p - v[i];
        Vec b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0, 1.0);
        d = std::min(d, Dot(b, b));
        // All three true is an edge crossed in one direction, all three false the other. Each edge
        // counts its lower end but not its upper one, so a vertex shared by two edges is not
        // counted twice; each crossing flips the sign.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// A ring's arc from angle a0 to a1 (radians, counter-clockwise from +x).
double Arc(Vec p, double radius, double thickness, double a0, double a1) {
    double angle = std::atan2(p.y, p.x);
    // atan2 gives -pi..pi while an arc may run past pi, so the angle is raised by whole turns
    // until it reaches a0. For an arc from pi to 2 pi, -pi/2 becomes 3 pi/2 and is inside.
    auto inside = [&](double a) {
        while (a < a0) a += 2 * kPi;
        return a <= a1;
    };
    // `thickness` reaches to both sides of the radius, so the drawn band is twice as wide.
    if (inside(angle)) return std::abs(Length(p) - radius) - thickness;
    // Outside the arc's angles the nearer end point decides, which gives the band round ends.
    Vec e0{std::cos(a0) * radius, std::sin(a0) * radius}, e1{std::cos(a1) * radius, std::sin(a1) * radius};
    return std::min(Length(p - e0), Length(p - e1)) - thickness;
}
// Both keep the sign right, inside or outside, but near the join the size may be only a bound on
// the true distance. Subtract cuts b out of a by keeping what is inside a and outside b.
double Union(double a, double b) { return std::min(a, b); }
double Subtract(double a, double b) { return std::max(a, -b); }

// One sprite: a cell of the atlas painted by layers, back to front.
struct Layer {
    // Takes a point in sprite units and returns the signed distance there, in the same units.
    std::function<double(Vec)> shape;
    // Asked for a colour only where the shape covers some of the pixel.
    std::function<Color(Vec)> paint;
};
struct SpriteDef {
    // Written as the first space-separated field of the index line, so it must hold no spaces.
    std::string name;
    int width, height;          // pixels, at most the cell less its margins
    std::array<int, 4> border;  // left, bottom, right, top, pixels (for sliced panels)
    std::vector<Layer> layers;
};

// The colour is captured by value because the layer outlives this call.
Layer Fill(std::function<double(Vec)> shape, Color c) {
    return {std::move(shape), [c](Vec) { return c; }};
}

// Over-blend of straight-alpha colours.
Color Over(Color top, Color below) {
    // Dividing by the joint alpha brings the result back to straight alpha, and the early return
    // keeps that divisor from being zero. A half-covered pixel over nothing gets a = 0.5 and
    // channel t * 0.5 / 0.5 = t, so edges fade in alpha without darkening.
    double a = top.a + below.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto ch = [&](double t, double b) { return (t * top.a + b * below.a * (1 - top.a)) / a; };
    return {ch(top.r, below.r), ch(top.g, below.g), ch(top.b, below.b), a};
}

// Draws one sprite into its cell of the shared pixel buffer. Pixels beyond the sprite's width and
// height are left as they were, and nothing here checks the size: a sprite larger than the cell
// less its margins would run into its neighbours.
void Paint(std::vector<unsigned char>& rgba, const SpriteDef& s, int cellX, int cellY) {
    // Top-left pixel of the sprite in the file (rows top down).
    int x0 = cellX * kCell + kMargin, y0 = cellY * kCell + kMargin;
    // The shorter side spans -1..1 and the longer one goes further. The bar, 124 by 60, has a unit
    // of 30 pixels, so its x reaches 62/30, about 2.07, which is why its box is 2.05 wide to each
    // side.
    double unit = std::min(s.width, s.height) / 2.0;  // pixels per sprite unit
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // Samples at the pixel's centre, hence the 0.5, and turns y round because rows run
            // down while sprite units run up. In a sprite 124 pixels wide the first column is at
            // (0.5 - 62) / 62, about -0.99.
            Vec p{(x + 0.5 - s.width / 2.0) / unit, (s.height / 2.0 - (y + 0.5)) / unit};
            Color out{0, 0, 0, 0};
            for (const Layer& layer : s.layers) {
                double d = layer.shape(p) * unit;  // pixels
                // A ramp one pixel wide smooths the edge: a pixel centred on the outline is half
                // covered, one half a pixel inside is full, and one half a pixel outside is empty.
                double coverage = std::clamp(0.5 - d, 0.0, 1.0);
                if (coverage <= 0) continue;
                Color c = layer.paint(p);
                c.a *= coverage;
                out = Over(c, out);
            }
            unsigned char* px = &rgba[(static_cast<std::size_t>(y0 + y) * kWidth + static_cast<std::size_t>(x0 + x)) * 4];
            px[0] = static_cast<unsigned char>(std::lround(std::clamp(out.r, 0.0, 1.0) * 255));
            px[1] = static_cast<unsigned char>(std::lround(std::clamp(out.g, 0.0, 1.0) * 255));
            px[2] = static_cast<unsigned char>(std::lround(std::clamp(out.b, 0.0, 1.0) * 255));
            px[3] = static_cast<unsigned char>(std::lround(std::clamp(out.a, 0.0, 1.0) * 255));
        }
}

// Corners alternate between the outer and inner radius, pi / points apart; five points give ten
// corners, 36 degrees from one to the next. The default turn puts the first tip straight up.
std::vector<Vec> Star(int points, double outer, double inner, double turn = kPi / 2) {
    std::vector<Vec> v;
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 ? inner : outer, a = turn + i * kPi / points;
        v.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return v;
}

// A vertical shade from `top` to `bottom` over the sprite's height.
std::function<Color(Vec)> Shade(Color top, Color bottom) {
    // Maps y from -1..1 to 0..1, with 1 giving `top`. The shade spans the full height only where
    // height is the shorter side or the sprite is square.
    return [=](Vec p) { return Mix(bottom, top, std::clamp((p.y + 1) / 2, 0.0, 1.0)); };
}

// A sprite's place in this list decides its cell, so inserting one moves those after it; the index
// file is written from the same list and stays in step. The 24 sprites fill three of the four
// rows.
std::vector<SpriteDef> Sprites() {
    const int icon = kCell - 2 * kMargin;  // 124 pixels
    const Color white = Rgb(0xFFFFFF), dark = Rgb(0x1E2233, 0.9);
    std::vector<SpriteDef> s;

    // Panels: white rounded rectangles, sliced by their corners.
    s.push_back({"panel", icon, icon, {40, 40, 40, 40}, {Fill([](Vec p) { return RoundBox(p, {1, 1}, 0.55); }, white)}});
    // Taking the absolute distance less 0.04 turns the filled box into an outline 0.08 wide,
    // centred on the box's edge. The half size of 0.96 plus 0.04 ends exactly at the sprite's
    // border, so the line is not cut off.
    s.push_back({"panel_frame", icon, icon, {40, 40, 40, 40},
                 {Fill([](Vec p) { return std::abs(RoundBox(p, {0.96, 0.96}, 0.52)) - 0.04; }, white)}});
    // The face is centred 0.08 higher and is 0.92 half high, so it spans -0.84 to 1. The darker
    // base shows below it as a lip of 0.16 units, about 10 pixels.
    s.push_back({"button", icon, icon, {40, 40, 40, 40},
                 {Fill([](Vec p) { return RoundBox(p, {1, 1}, 0.55); }, Rgb(0xC8CCD8)),
                  {[](Vec p) { return RoundBox(p + Vec{0, -0.08}, {1, 0.92}, 0.5); }, Shade(white, Rgb(0xF0F2F6))}}});
    s.push_back({"bar", icon, 60, {30, 30, 30, 30}, {Fill([](Vec p) { return RoundBox(p, {2.05, 1}, 0.98); }, white)}});
    s.push_back({"circle", icon, icon, {0, 0, 0, 0}, {Fill([](Vec p) { return Circle(p, 0.98); }, white)}});
    // A constant distance of -1 unit is 4 pixels inside at every point, so each pixel is fully
    // covered and no edge is softened.
    s.push_back({"white", 8, 8, {0, 0, 0, 0}, {Fill([](Vec) { return -1.0; }, white)}});

    // Money.
    s.push_back({"coin", icon, icon, {0, 0, 0, 0},
                 {Fill([](Vec p) { return Circle(p, 0.97); }, Rgb(0xB8860B)),
                  {[](Vec p) { return Circle(p + Vec{0, -0.04}, 0.86); }, Shade(Rgb(0xFFE066), Rgb(0xF2B705))},
                  Fill([](Vec p) { return std::abs(Circle(p, 0.62)) - 0.05; }, Rgb(0xD99A00)),
                  Fill([](Vec p) { return RoundBox(p, {0.13, 0.42}, 0.12); }, Rgb(0xD99A00))}});
    // The band and the centre facet meet along y = 0.3, the widest line of both the rim and the
    // body; moving one of these corners means moving the others with it.
    s.push_back({"diamond", icon, icon, {0, 0, 0, 0},
                 {Fill([](Vec p) { return Polygon(p, {{-0.95, 0.3}, {-0.5, 0.8}, {0.5, 0.8}, {0.95, 0.3}, {0, -0.9}}); },
                       Rgb(0x1C8ED9)),
                  Fill([](Vec p) { return Polygon(p, {{-0.82, 0.3}, {-0.44, 0.7}, {0.44, 0.7}, {0.82, 0.3}, {0, -0.75}}); },
                       Rgb(0x58D0FF)),
                  Fill([](Vec p) { return Polygon(p, {{-0.82, 0.3}, {-0.44, 0.7}, {0.44, 0.7}, {0.82, 0.3}}); },
                       Rgb(0xA8ECFF)),
                  Fill([](Vec p) { return Polygon(p, {{-0.35, 0.3}, {0.35, 0.3}, {0, -0.75}}); }, Rgb(0x8FE3FF))}});

    // The ball: a shaded sphere with a highlight.
    s.push_back({"ball", icon, icon, {0, 0, 0, 0},
                 {Fill([](Vec p) { return Circle(p, 0.97); }, Rgb(0x8E1B1B)),
                  {[](Vec p) { return Circle(p, 0.9); },
                   [](Vec p) {
                       // The light sits up and to the left. The far rim is about 0.46 + 0.9 = 1.36
                       // from it, just past the 1.3 divisor, so the darkest red appears only at
                       // the lower right.
                       double t = std::clamp(Length(p - Vec{-0.3, 0.35}) / 1.3, 0.0, 1.0);
                       return Mix(Rgb(0xFF6B5B), Rgb(0xB82020), t);
                   }},
                  Fill([](Vec p) { return Circle(p - Vec{-0.35, 0.4}, 0.2); }, Rgb(0xFFFFFF, 0.75))}});

    // Boosts.
    s.push_back({"boost", icon, icon, {0, 0, 0, 0},
                 {Fill([](Vec p) {
                      return Polygon(p, {{0.25, 0.98}, {-0.6, -0.08}, {-0.05, -0.08}, {-0.3, -0.98}, {0.62, 0.16}, {0.08, 0.16}});
                  }, Rgb(0xC76B00)),
                  {[](Vec p) {
                       return Polygon(p, {{0.2, 0.82}, {-0.45, -0.0}, {0.03, -0.0}, {-0.15, -0.78}, {0.48, 0.08}, {0.0, 0.08}});
                   },
                   Shade(Rgb(0xFFF07A), Rgb(0xFFB300))}}});
    s.push_back({"profit", icon, icon, {0, 0, 0, 0},
                 {Fill([](Vec p) { return Circle(p, 0.97); }, Rgb(0x1F7A35)),
                  {[](Vec p) { return Circle(p, 0.86); }, Shade(Rgb(0x6EE07F), Rgb(0x2FA84A))},
                  Fill([](Vec p) {
                      // The shaft spans y from -0.68 to 0.12 and so overlaps the arrowhead, whose
                      // base is at 0.08; without the overlap a seam could show.
                      return Union(Polygon(p, {{0, 0.66}, {-0.5, 0.08}, {0.5, 0.08}}), RoundBox(p + Vec{0, 0.28}, {0.19, 0.4}, 0.05));
                  }, white)}});
    s.push_back({"auto_collect", icon, icon, {0, 0, 0, 0},
                 {Fill([](Vec p) { return Arc(p + Vec{0, -0.15}, 0.52, 0.22, kPi, 2 * kPi); }, Rgb(0xD83A3A)),
                  Fill([](Vec p) {
                      // The legs stand at x = 0.52 with a half width of 0.22, the same as the
                      // arc's radius and thickness, so they continue the bend without a step.
                      return Union(RoundBox(p - Vec{-0.52, 0.35}, {0.22, 0.38}, 0.02), RoundBox(p - Vec{0.52, 0.35}, {0.22, 0.38}, 0.02));
                  }, Rgb(0xD83A3A)),
                  Fill([](Vec p) {
                      return Union(RoundBox(p - Vec{-0.52, 0.62}, {0.22, 0.14}, 0.02), RoundBox(p - Vec{0.52, 0.62}, {0.22, 0.14}, 0.02));
                  }, Rgb(0xDDE3EA))}});

    // Arrows: white chevrons with a dark edge, pointing right, left, up and down.
    auto chevron = [](double angle) {
        // Turning the point by -angle turns the picture by +angle, counter-clockwise.
        return [angle](Vec p) {
            double c = std::cos(-angle), sn = std::sin(-angle);
            Vec q{p.x * c - p.y * sn, p.x * sn + p.y * c};
            return Union(Segment(q, {-0.3, 0.62}, {0.35, 0}, 0.17), Segment(q, {-0.3, -0.62}, {0.35, 0}, 0.17));
        };
    };
    // The order must follow the quarter turns used as angles below: 0 right, 1 up, 2 left, 3 down.
    const char* arrowNames[] = {"arrow_right", "arrow_up", "arrow_left", "arrow_down"};
    for (int i = 0; i < 4; ++i) {
        // The same shape is used twice: grown by 0.06 units, nearly 4 pixels, in the dark colour,
        // then at its own size in white on top, which leaves an even rim.
        auto shape = chevron(i * kPi / 2);
        s.push_back({arrowNames[i], icon, icon, {0, 0, 0, 0},
                     {Fill([shape](Vec p) { return shape(p) - 0.06; }, dark), Fill(shape, white)}});
    }

    // Settings gear.
    auto gear = [](Vec p) {
        double a = std::atan2(p.y, p.x);
        // Tripling the cosine and clamping it flattens the wave into eight teeth: the radius stays
        // near 0.88 on a tooth and 0.60 in a gap, with steep sides between.
        double teeth = 0.74 + 0.14 * std::clamp(std::cos(8 * a) * 3, -1.0, 1.0);
        // The hole is part of the shape, so growing it for the rim also narrows the hole, from
        // radius 0.3 to 0.24.
        return Subtract(Length(p) - teeth, Circle(p, 0.3));
    };
    s.push_back({"settings", icon, icon, {0, 0, 0, 0}, {Fill([gear](Vec p) { return gear(p) - 0.06; }, dark), Fill(gear, white)}});

    // Sound and vibration.
    auto speaker = [](Vec p) {
        return Union(RoundBox(p - Vec{-0.55, 0}, {0.2, 0.25}, 0.04), Polygon(p, {{-0.45, 0.25}, {0.05, 0.62}, {0.05, -0.62}, {-0.45, -0.25}}));
    };
    // Both arcs open 0.8 radians, about 46 degrees, to each side of straight right, and are
    // centred on the speaker's mouth at x = 0.05.
    auto waves = [](Vec p) {
        return Union(Arc(p - Vec{0.05, 0}, 0.4, 0.07, -0.8, 0.8), Arc(p - Vec{0.05, 0}, 0.7, 0.07, -0.8, 0.8));
    };
    auto cross = [](Vec p) {
        return Union(Segment(p, {0.32, 0.28}, {0.85, -0.28}, 0.09), Segment(p, {0.32, -0.28}, {0.85, 0.28}, 0.09));
    };
    // The parts are joined before they are grown, so one dark rim lies under both and neither
    // part's rim covers the other's white.
    s.push_back({"sound_on", icon, icon, {0, 0, 0, 0},
                 {Fill([=](Vec p) { return Union(speaker(p), waves(p)) - 0.06; }, dark), Fill(speaker, white), Fill(waves, white)}});
    s.push_back({"sound_off", icon, icon, {0, 0, 0, 0},
                 {Fill([=](Vec p) { return Union(speaker(p), cross(p)) - 0.06; }, dark), Fill(speaker, white),
                  Fill(cross, Rgb(0xFF5A5A))}});
    auto phone = [](Vec p) { return Subtract(RoundBox(p, {0.32, 0.6}, 0.1), RoundBox(p - Vec{0, 0.04}, {0.22, 0.44}, 0.03)); };
    auto buzz = [](Vec p) {
        // Starts far larger than any real distance, so the first bar replaces it at once.
        double d = 1e9;
        for (double side : {-1.0, 1.0}) {
            d = Union(d, Segment(p, {side * 0.5, 0.35}, {side * 0.5, -0.35}, 0.06));
            d = Union(d, Segment(p, {side * 0.72, 0.22}, {side * 0.72, -0.22}, 0.06));
        }
        return d;
    };
    s.push_back({"vibration", icon, icon, {0, 0, 0, 0},
                 {Fill([=](Vec p) { return Union(phone(p), buzz(p)) - 0.06; }, dark), Fill(phone, white), Fill(buzz, white)}});

    // Lock.
    s.push_back({"lock", icon, icon, {0, 0, 0, 0},
                 {Fill([](Vec p) { return Arc(p - Vec{0, 0.2}, 0.36, 0.12, 0, kPi); }, Rgb(0x9AA3B2)),
                  Fill([](Vec p) { return Union(Segment(p, {-0.36, 0.2}, {-0.36, 0}, 0.12), Segment(p, {0.36, 0.2}, {0.36, 0}, 0.12)); },
                       Rgb(0x9AA3B2)),
                  {[](Vec p) { return RoundBox(p + Vec{0, 0.35}, {0.62, 0.48}, 0.12); }, Shade(Rgb(0xFFD257), Rgb(0xE09A00))},
                  Fill([](Vec p) { return Union(Circle(p + Vec{0, 0.25}, 0.12), RoundBox(p + Vec{0, 0.45}, {0.05, 0.18}, 0.03)); },
                       Rgb(0x6B4A00))}});

    // The free badge: a green pill with a white star (its text is drawn over it).
    s.push_back({"free_badge", icon, 64, {30, 30, 30, 30},
                 {Fill([](Vec p) { return RoundBox(p, {1.92, 0.95}, 0.9); }, Rgb(0x1F7A35)),
                  {[](Vec p) { return RoundBox(p, {1.82, 0.83}, 0.8); }, Shade(Rgb(0x7BEA6A), Rgb(0x2FB34A))}}});
    // The inner star is smaller in both radii, so the darker one behind it shows as an edge all
    // the way round.
    s.push_back({"star", icon, icon, {0, 0, 0, 0},
                 {Fill([](Vec p) { return Polygon(p, Star(5, 1.0, 0.45)); }, Rgb(0xC98A00)),
                  {[](Vec p) { return Polygon(p, Star(5, 0.85, 0.38)); }, Shade(Rgb(0xFFF2A0), Rgb(0xFFC107))}}});

    // Close: a red disc with a white cross.
    s.push_back({"close", icon, icon, {0, 0, 0, 0},
                 {Fill([](Vec p) { return Circle(p, 0.97); }, Rgb(0x9E1C1C)),
                  {[](Vec p) { return Circle(p, 0.86); }, Shade(Rgb(0xFF7070), Rgb(0xE03030))},
                  Fill([](Vec p) { return Union(Segment(p, {-0.36, 0.36}, {0.36, -0.36}, 0.13), Segment(p, {-0.36, -0.36}, {0.36, 0.36}, 0.13)); },
                       white)}});
    return s;
}

} // namespace

// Returns 2 for wrong usage, 1 when the sprites do not fit or an output cannot be written, and 0
// on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gyrell_spritegen OUTPUT_DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Zero bytes are transparent black, so margins, unused cells and the rest of small cells stay
    // clear without being painted.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    std::vector<SpriteDef> sprites = Sprites();
    // Must come before painting: Paint checks no bounds, and a 33rd sprite would be written past
    // the end of the buffer.
    if (static_cast<int>(sprites.size()) > kColumns * kRows) {
        std::fprintf(stderr, "gyrell_spritegen: %zu sprites do not fit the atlas\n", sprites.size());
        return 1;
    }
    std::string index = "# name x y width height left bottom right top (pixels from the bottom-left)\n";
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const SpriteDef& s = sprites[i];
        int cx = static_cast<int>(i) % kColumns, cy = static_cast<int>(i) / kColumns;
        Paint(rgba, s, cx, cy);
        int x = cx * kCell + kMargin;
        // Cells count rows from the top but the index counts from the bottom, so the sprite's last
        // row is measured up from the lower edge. For the first sprite, 124 high, that is 512 - (0
        // + 2 + 124) = 386.
        int yFromBottom = kHeight - (cy * kCell + kMargin + s.height);
        index += s.name + " " + std::to_string(x) + " " + std::to_string(yFromBottom) + " " + std::to_string(s.width) + " " +
                 std::to_string(s.height) + " " + std::to_string(s.border[0]) + " " + std::to_string(s.border[1]) + " " +
                 std::to_string(s.border[2]) + " " + std::to_string(s.border[3]) + "\n";
    }
    // Takes the rows top down, as Paint leaves them; the last argument is the length of a row in
    // bytes.
    if (!stbi_write_png((dir / "Atlas.png").string().c_str(), kWidth, kHeight, 4, rgba.data(), kWidth * 4)) {
        std::fprintf(stderr, "gyrell_spritegen: cannot write %s\n", (dir / "Atlas.png").string().c_str());
        return 1;
    }
    // The same pixels raw, as the game loads them without decoding: "GYRLRGBA", width and height
    // (32-bit little-endian), then the rows from the bottom up.
    {
        // Binary mode matters because pixel bytes that equal a line feed would otherwise be
        // expanded on Windows.
        std::ofstream raw(dir / "Atlas.rgba", std::ios::binary | std::ios::trunc);
        const std::uint32_t size[2] = {static_cast<std::uint32_t>(kWidth), static_cast<std::uint32_t>(kHeight)};
        raw.write("GYRLRGBA", 8);
        // Bytes are shifted out lowest first, so the header is the same whatever the byte order of
        // the building machine.
        for (std::uint32_t v : size)
            for (int shift = 0; shift < 32; shift += 8) raw.put(static_cast<char>((v >> shift) & 0xFF));
        const std::size_t row = static_cast<std::size_t>(kWidth) * 4;
        // Starting from the last row puts the bottom one first, so rows in this file count the
        // same way as y in Atlas.txt.
        for (int y = kHeight - 1; y >= 0; --y)
            raw.write(reinterpret_cast<const char*>(rgba.data() + row * static_cast<std::size_t>(y)),
                      static_cast<std::streamsize>(row));
        // A failed stream stays failed, so a file that could not be opened also shows up here.
        if (!raw) {
            std::fprintf(stderr, "gyrell_spritegen: cannot write %s\n", (dir / "Atlas.rgba").string().c_str());
            return 1;
        }
    }
    std::ofstream out(dir / "Atlas.txt");
    out << index;
    // A failure on the index file is reported by the exit code alone, without a message.
    return out ? 0 : 1;
}
