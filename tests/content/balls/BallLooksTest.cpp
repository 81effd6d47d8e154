/*
 * Checks the ball looks by measuring their colours instead of comparing them with fixed values. A
 * colour goes from sRGB to linear light, through a matrix that simulates a kind of sight, back to
 * sRGB and on to Lab, where DeltaE2000 yields one number for the difference. That formula is
 * itself tested against published pairs, since the palette checks rest on it. The remaining tests
 * cover labels, sizes, contrast and out-of-range requests.
 */
#include "content/balls/BallLooks.h"
#include "content/physics/TrackPhysics.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Colour science for the check, written out here rather than shared with the palette's code.
using Rgb = std::array<double, 3>;

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double ToSrgb(double c) {
    // A simulated colour can leave the range: under kProtanopia pure green gives a red of 1.05 and
    // pure blue one of -0.20. Clamping also keeps pow from getting a negative base.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// Machado, Oliveira and Fernandes (2009), severity 1, on linear RGB.
using Matrix = std::array<Rgb, 3>;
// Each row adds up to 1 within rounding, here and in the next matrix, so white and greys pass
// through unchanged.
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
// Lets normal sight take the same path as the others, conversions and clamping included.
constexpr Matrix kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// The matrices hold for linear light, so the channels are decoded before mixing and encoded again
// afterwards.
Rgb Simulate(const Matrix& m, const Rgb& srgb) {
    Rgb lin{ToLinear(srgb[0]), ToLinear(srgb[1]), ToLinear(srgb[2])};
    Rgb out{};
    for (int i = 0; i < 3; ++i) out[i] = ToSrgb(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2]);
    return out;
}

// CIELAB under D65.
Rgb Lab(const Rgb& srgb) {
    double r = ToLinear(srgb[0]), g = ToLinear(srgb[1]), b = ToLinear(srgb[2]);
    // Dividing by the white point brings white to about 1 on each axis, which gives L = 116 - 16 =
    // 100 and a and b near 0.
    double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 colour difference.
double DeltaE2000(const Rgb& lab1, const Rgb& lab2) {
    const double pi = std::numbers::pi;
    auto deg = [&](double r) { return r * 180 / pi; };
    auto rad = [&](double d) { return d * pi / 180; };
    double c1 = std::hypot(lab1[1], lab1[2]), c2 = std::hypot(lab2[1], lab2[2]);
    double cb7 = std::pow((c1 + c2) / 2, 7);
    // Stretches a for dull colours: near zero chroma g approaches 0.5, scaling a by 1.5, while for
    // vivid colours it approaches 0.
    double g = 0.5 * (1 - std::sqrt(cb7 / (cb7 + std::pow(25.0, 7))));
    double a1 = (1 + g) * lab1[1], a2 = (1 + g) * lab2[1];
    double c1p = std::hypot(a1, lab1[2]), c2p = std::hypot(a2, lab2[2]);
    // atan2 answers from -180 to 180 degrees; adding 360 and taking the remainder moves that into
    // 0 to 360, so -90 becomes 270.
    double h1 = std::fmod(deg(std::atan2(lab1[2], a1)) + 360, 360);
    double h2 = std::fmod(deg(std::atan2(lab2[2], a2)) + 360, 360);
    double dL = lab2[0] - lab1[0], dC = c2p - c1p;
    double dh = 0;
    // A grey has no hue, so the difference stays 0. Otherwise the shorter way round is taken: from
    // 350 to 10 is -340, which becomes 20.
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    double lb = (lab1[0] + lab2[0]) / 2, cbp = (c1p + c2p) / 2;
    // With a grey on one side the sum is simply the other colour's hue, since atan2(0, 0) gives 0.
    double hb = h1 + h2;
    if (c1p * c2p != 0) {
        // Hues more than 180 apart are averaged across the wrap: 350 and 10 give (360 - 360) / 2 =
        // 0, where a plain mean would land opposite at 180.
        if (std::abs(h1 - h2) <= 180) hb = (h1 + h2) / 2;
        else hb = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    double t = 1 - 0.17 * std::cos(rad(hb - 30)) + 0.24 * std::cos(rad(2 * hb)) + 0.32 * std::cos(rad(3 * hb + 6)) -
               0.20 * std::cos(rad(4 * hb - 63));
    double dTheta = 30 * std::exp(-std::pow((hb - 275) / 25, 2));
    double cbp7 = std::pow(cbp, 7);
    double rc = 2 * std::sqrt(cbp7 / (cbp7 + std::pow(25.0, 7)));
    double sl = 1 + 0.015 * (lb - 50) * (lb - 50) / std::sqrt(20 + (lb - 50) * (lb - 50));
    double sc = 1 + 0.045 * cbp, sh = 1 + 0.015 * cbp * t;
    // Couples chroma and hue differences for blues; dTheta peaks at a mean hue of 275 and fades
    // quickly on either side.
    double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

Rgb BaseOf(int type, int level) {
    glm::vec4 c = content::LookOf(type, level).base;
    return {c.r, c.g, c.b};
}

TEST(DeltaE2000Test, MatchesPublishedPairs) {
    // Sharma, Wu and Dalal's test data, pairs 1 and 17.
    EXPECT_NEAR(DeltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    // Differs in lightness as well, which the pair above, with 50 on both sides, leaves untested.
    EXPECT_NEAR(DeltaE2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
}

// Neighbouring levels stay apart with normal sight and under full deuteranopia and protanopia:
// a CIEDE2000 difference of at least 20 (10 is already "clearly different" side by side).
TEST(BallLooksTest, NeighbouringLevelsStayApartForColourBlindPlayers) {
    struct Vision {
        const char* name;
        const Matrix* matrix;
    };
    for (Vision v : {Vision{"normal", &kIdentity}, Vision{"deuteranopia", &kDeuteranopia}, Vision{"protanopia", &kProtanopia}}) {
        // Stops at 15 because each step also reads level + 1. Type 0 stands for the others, whose
        // equal base colour the next test checks.
        for (int level = 1; level < 16; ++level) {
            double d = DeltaE2000(Lab(Simulate(*v.matrix, BaseOf(0, level))), Lab(Simulate(*v.matrix, BaseOf(0, level + 1))));
            EXPECT_GE(d, 20.0) << v.name << ": levels " << level << " and " << level + 1;
        }
    }
}

TEST(BallLooksTest, EveryLookIsLabelledSizedAndReadable) {
    float previousRadius = 0;
    for (int level = 1; level <= 16; ++level) {
        content::BallLook normal = content::LookOf(0, level);
        EXPECT_EQ(normal.label, std::to_string(level));
        // Sizes grow gently and never outgrow the channel the tracks were built for.
        EXPECT_GT(normal.radius, previousRadius);
        // previousRadius starts at 0, so the first step is level 1's whole radius and gets the
        // wider limit of 1; later steps may add at most 0.02.
        EXPECT_LE(normal.radius - previousRadius, level == 1 ? 1.0f : 0.02f);
        EXPECT_LE(normal.radius, content::kLargestBallRadius);
        previousRadius = normal.radius;
        // The number contrasts with the ball: a lightness difference of at least 40.
        glm::vec4 n = normal.numberColour;
        EXPECT_GE(std::abs(Lab({n.r, n.g, n.b})[0] - Lab(BaseOf(0, level))[0]), 40.0) << level;
        // The three types share the level's colour and differ in the band.
        EXPECT_EQ(content::LookOf(1, level).base, normal.base);
        EXPECT_NE(content::LookOf(1, level).accent, normal.accent);
        EXPECT_NE(content::LookOf(2, level).accent, content::LookOf(1, level).accent);
    }
    content::BallLook special = content::SpecialLook();
    EXPECT_FALSE(special.label.empty());
    EXPECT_LE(special.radius, content::kLargestBallRadius);
}

TEST(BallLooksTest, OutOfRangeLogsAndFallsBackToTheNearestLook) {
    engine::LogCapture log;
    // Both arguments are out of range and each falls back on its own: type 3 to 2, level 17 to 16.
    content::BallLook look = content::LookOf(3, 17);
    EXPECT_TRUE(log.Contains("no ball look for type 3 level 17"));
    EXPECT_EQ(look.label, "16");
    EXPECT_EQ(look.accent, content::LookOf(2, 16).accent);
    // The lower end works the same way, level 0 giving the look of level 1.
    EXPECT_EQ(content::LookOf(0, 0).label, "1");
}

} // namespace
