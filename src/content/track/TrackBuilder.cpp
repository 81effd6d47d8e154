/*
 * Builds a track from its parsed description: one smooth closed centre line, sampled twice. The
 * fine samples make the render mesh and feed the shape measurements, while the coarse ones become
 * the flat slabs balls roll on. Checkpoints and the entry are placed on the same curve, using
 * CentreLine's arc length table to convert between u, which runs unevenly along the track, and
 * real distance. The report is filled last, from the finished mesh, slabs and samples.
 */
#include "content/track/TrackBuilder.h"

#include "content/factory/FactoryTheme.h"
#include "content/physics/TrackPhysics.h"
#include "content/track/TrackPieces.h"
#include "engine/geometry/MeshBuilders.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace content {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Most turn between two collision samples: more makes the floor's facets catch balls in bends.
constexpr float kMaxTurnPerSample = kPi / 8;
// Most step at the floor's edge between two flat slabs of a sloped bend, world units.
constexpr float kMaxTwistStep = 0.012f;
// Render samples per coarse sample.
constexpr int kRenderDetail = 4;
// Fine samples per span for arc lengths.
constexpr int kArcSamples = 64;
// Clearance of the checkpoint boxes above the walls, so the largest ball is inside one wholly.
constexpr float kCheckpointHeadroom = 0.4f;

// Local +Z becomes `forward`, and +Y is the direction nearest `up` at right angles to it, so a box
// on a slope tilts with the slope. `forward` must not be zero. If it is parallel to `up` there is
// no sideways direction to derive, and world X is used.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 z = glm::normalize(forward);
    glm::vec3 side = glm::cross(up, z);
    glm::vec3 x = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(1, 0, 0);
    glm::vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

// Unsigned angle between the two directions seen from above, 0 to pi. A vertical direction has no
// heading and counts as no turn.
float HorizontalAngle(const glm::vec3& a, const glm::vec3& b) {
    glm::vec2 p(a.x, a.z), q(b.x, b.z);
    if (glm::length(p) < 1e-6f || glm::length(q) < 1e-6f) return 0;
    float cross = p.x * q.y - p.y * q.x;
    return std::abs(std::atan2(cross, glm::dot(p, q)));
}

void MeasureShape(const TrackDescription& d, const std::vector<glm::vec3>& line, TrackReport& report) {
    std::size_t n = line.size();
    // arc[i] is the distance from the first sample to sample i. The extra last entry includes the
    // closing segment, so it is the whole loop.
    std::vector<float> arc(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) arc[i + 1] = arc[i] + glm::length(line[(i + 1) % n] - line[i]);
    report.length = arc[n];

    report.tightestBendRadius = std::numeric_limits<float>::infinity();
    report.minSlope = std::numeric_limits<float>::infinity();
    report.maxSlope = -std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec3 in = line[i] - line[(i + n - 1) % n];
        glm::vec3 out = line[(i + 1) % n] - line[i];
        float turn = HorizontalAngle(in, out);
        float run = 0.5f * (glm::length(glm::vec2(in.x, in.z)) + glm::length(glm::vec2(out.x, out.z)));
        // Radius is arc length over angle: segments 0.5 long that turn by 0.1 radians give 5.
        // Nearly straight samples are skipped, as their tiny angle would only divide into noise.
        if (turn > 1e-4f) report.tightestBendRadius = std::min(report.tightestBendRadius, run / turn);
        float horizontal = glm::length(glm::vec2(out.x, out.z));
        if (horizontal > 1e-6f) {
            float slope = out.y / horizontal;
            report.minSlope = std::min(report.minSlope, slope);
            report.maxSlope = std::max(report.maxSlope, slope);
        }
    }

    // Stretches that come back near each other: straight distance under half the distance along
    // the loop (a bend's own sides never qualify), and more than two widths apart along it.
    float envelopeWidth = d.floorWidth + 2 * d.wallThickness;
    float envelopeHeight = std::max(d.wallHeight, 2 * kLargestBallRadius);
    report.minSelfClearance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // The shorter way round the loop, so samples on both sides of the start count as
            // neighbours.
            float along = std::min(arc[j] - arc[i], report.length - (arc[j] - arc[i]));
            if (along < 2 * envelopeWidth) continue;
            glm::vec3 delta = line[j] - line[i];
            // Even a half circle has a chord of 2r against an arc of 3.14r, a ratio of 0.64, so a
            // plain round bend never gets past this test.
            if (glm::length(delta) >= 0.5f * along) continue;
            float horizontalGap = glm::length(glm::vec2(delta.x, delta.z)) - envelopeWidth;
            float verticalGap = std::abs(delta.y) - envelopeHeight - d.wallThickness;
            // Being clear in one direction is enough, hence the larger gap. With floors 1.5 apart
            // in height, walls 0.3 high and slabs 0.1 thick, the vertical gap is 1.5 - 0.8 - 0.1 =
            // 0.6, even where the tracks cross. A negative result means the two envelopes overlap.
            report.minSelfClearance = std::min(report.minSelfClearance, std::max(horizontalGap, verticalGap));
        }
    }
    if (!std::isfinite(report.minSelfClearance)) report.minSelfClearance = 1e9f;
}

void MeasureBounds(const engine::MeshData& mesh, TrackReport& report) {
    if (mesh.positions.empty()) return;
    // Starts from a real vertex, because starting from zero would stretch the bounds to the
    // origin.
    report.boundsMin = report.boundsMax = mesh.positions.front();
    for (const glm::vec3& p : mesh.positions) {
        report.boundsMin = glm::min(report.boundsMin, p);
        report.boundsMax = glm::max(report.boundsMax, p);
    }
}

} // namespace

// CentreLine

CentreLine::CentreLine(std::vector<glm::vec3> points) : mPoints(std::move(points)) {
    int n = static_cast<int>(mPoints.size());
    mArcU.reserve(static_cast<std::size_t>(n * kArcSamples + 1));
    mArc.reserve(mArcU.capacity());
    glm::vec3 previous = At(0);
    float total = 0;
    // Runs up to and including u = n, which wraps to the first point, so the last entry is the
    // full loop length that Length returns. Entry k belongs to u = k / 64, and DistanceAtU relies
    // on that even spacing.
    for (int k = 0; k <= n * kArcSamples; ++k) {
        float u = static_cast<float>(k) / kArcSamples;
        glm::vec3 p = At(u);
        total += glm::length(p - previous);
        previous = p;
        mArcU.push_back(u);
        mArc.push_back(total);
    }
}

glm::vec3 CentreLine::At(float u) const {
    int n = static_cast<int>(mPoints.size());
    if (n == 0) return glm::vec3(0);
    // Wraps negative values too: with 8 points, -0.01 becomes 7.99. Rounding can make the result
    // equal n, so the index is capped and t reaches 1 instead, which is the first point again.
    float wrapped = u - std::floor(u / static_cast<float>(n)) * static_cast<float>(n);
    int i = std::min(static_cast<int>(wrapped), n - 1);
    float t = wrapped - static_cast<float>(i);
    const glm::vec3& p0 = mPoints[static_cast<std::size_t>((i + n - 1) % n)];
    const glm::vec3& p1 = mPoints[static_cast<std::size_t>(i)];
    const glm::vec3& p2 = mPoints[static_cast<std::size_t>((i + 1) % n)];
    const glm::vec3& p3 = mPoints[static_cast<std::size_t>((i + 2) % n)];
    float t2 = t * t, t3 = t2 * t;
    // The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape how it leaves and
    // arrives, which keeps the direction continuous from span to span.
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

glm::vec3 CentreLine::TangentAt(float u) const {
    glm::vec3 d = At(u + 0.01f) - At(u - 0.01f);
    // Falls back to +Z when the two positions coincide, so callers such as LookRotation can
    // normalise the result.
    return glm::length(d) > 1e-7f ? glm::normalize(d) : glm::vec3(0, 0, 1);
}

int CentreLine::CoarseSamples(int span) const {
    float u = static_cast<float>(span);
    // Measured in two halves, so a span that swings out and back does not cancel to zero.
    float turn = HorizontalAngle(TangentAt(u), TangentAt(u + 0.5f)) + HorizontalAngle(TangentAt(u + 0.5f), TangentAt(u + 1));
    // A 90° span gives 4 samples. The small subtraction stops rounding error from turning an exact
    // 4 into 5.
    return std::max(1, static_cast<int>(std::ceil(turn / kMaxTurnPerSample - 1e-3f)));
}

int CentreLine::CollisionSamples(int span, float halfWidth) const {
    int samples = CoarseSamples(span);
    float u = static_cast<float>(span);
    float turn = HorizontalAngle(TangentAt(u), TangentAt(u + 0.5f)) + HorizontalAngle(TangentAt(u + 0.5f), TangentAt(u + 1));
    glm::vec3 rise = At(u + 1) - At(u);
    float run = glm::length(glm::vec2(rise.x, rise.z));
    float twist = run > 1e-6f ? std::abs(rise.y) / run * halfWidth : 0;  // edge height per radian of turn
    if (twist <= kMaxTwistStep || turn <= 0) return samples;
    // Past the early return the ratio is below 1, so asin is defined. With a slope of 0.1 and a
    // half width of 0.5 the twist is 0.05, which allows 0.242 radians per sample; a 90° span then
    // needs 7 slabs instead of 4.
    float turnPerSample = std::asin(kMaxTwistStep / twist);
    return std::max(samples, static_cast<int>(std::ceil(turn / turnPerSample - 1e-3f)));
}

std::vector<float> CentreLine::SampleUs(int samplesPerSpan, int multiplier, float slabHalfWidth) const {
    std::vector<float> us;
    int n = static_cast<int>(mPoints.size());
    for (int span = 0; span < n; ++span) {
        int perSpan = slabHalfWidth > 0 ? CollisionSamples(span, slabHalfWidth) : CoarseSamples(span);
        // A fixed count from the description overrides both turn-based counts, for collision slabs
        // too; only the multiplier still applies.
        int samples = (samplesPerSpan > 0 ? samplesPerSpan : perSpan) * multiplier;
        for (int s = 0; s < samples; ++s)
            us.push_back(static_cast<float>(span) + static_cast<float>(s) / static_cast<float>(samples));
    }
    return us;
}

float CentreLine::UAtDistance(float distance) const {
    float length = Length();
    if (length <= 0) return 0;
    float d = distance - std::floor(distance / length) * length;
    auto it = std::lower_bound(mArc.begin(), mArc.end(), d);
    // At distance 0 the search lands on the first entry, which has none before it, so the index
    // starts at 1.
    std::size_t k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - mArc.begin(), 1));
    float a = mArc[k - 1], b = mArc[k];
    float f = b > a ? (d - a) / (b - a) : 0;
    return mArcU[k - 1] + f * (mArcU[k] - mArcU[k - 1]);
}

float CentreLine::DistanceAtU(float u) const {
    float n = spans();
    float wrapped = u - std::floor(u / n) * n;
    float k = wrapped * kArcSamples;
    // Leaves room for entry i + 1; at the very end f becomes 1 instead.
    std::size_t i = std::min(static_cast<std::size_t>(k), mArc.size() - 2);
    float f = k - static_cast<float>(i);
    return mArc[i] + f * (mArc[i + 1] - mArc[i]);
}

// Building

TrackBuild BuildTrackLayout(const TrackDescription& d) {
    TrackBuild build;
    CentreLine line(d.points);
    const FactoryTheme theme = ThemeOf(d.theme);

    auto pointsAt = [&](const std::vector<float>& us) {
        std::vector<glm::vec3> points;
        points.reserve(us.size());
        for (float u : us) points.push_back(line.At(u));
        return points;
    };
    std::vector<glm::vec3> fine = pointsAt(line.SampleUs(d.samplesPerSpan, kRenderDetail));
    // Passing the half width selects CollisionSamples, which adds slabs on sloped bends; the
    // render samples above do without it.
    std::vector<glm::vec3> coarse = pointsAt(line.SampleUs(d.samplesPerSpan, 1, 0.5f * d.floorWidth));

    engine::TrackProfile profile;
    profile.floorWidth = d.floorWidth;
    profile.wallHeight = d.wallHeight;
    profile.wallThickness = d.wallThickness;
    profile.floorDivisions = 2;
    profile.floorColor = theme.floor;
    profile.wallColor = theme.wall;
    build.renderMesh = engine::BuildTrack(fine, true, profile, engine::TrackDetail::Render);

    TrackPieces pieces = BuildTrackPieces(coarse, d.floorWidth, d.wallHeight, d.wallThickness);
    build.collisionPieces = std::move(pieces.pieces);
    build.report.droppedPieces = pieces.dropped;

    // Checkpoint boxes stand on the floor, as wide as the floor and tall enough for any ball.
    float height = std::max(d.wallHeight, 2 * kLargestBallRadius) + kCheckpointHeadroom;
    struct Placed {
        float along;   // centre's distance along the track from u = 0
        float length;
        CheckpointKind kind;
    };
    std::vector<Placed> placed;
    auto place = [&](CheckpointKind kind, float u, float length) {
        // Kept apart from the spec because the gap check below needs distances along the track,
        // not positions in space.
        placed.push_back({line.DistanceAtU(u), length, kind});
        CheckpointSpec spec;
        spec.kind = kind;
        glm::vec3 forward = line.TangentAt(u);
        spec.rotation = LookRotation(forward, glm::vec3(0, 1, 0));
        glm::vec3 up = spec.rotation * glm::vec3(0, 1, 0);
        // Raised by half its height along its own up direction, so the box's underside rests on
        // the centre line on slopes as well.
        spec.center = line.At(u) + up * (0.5f * height);
        spec.halfExtents = glm::vec3(0.5f * d.floorWidth, 0.5f * height, 0.5f * length);
        build.checkpoints.push_back(spec);
    };
    for (const CheckpointDescription& c : d.checkpoints) {
        // Zero spacing marks a single checkpoint; the parser refuses a row with such a spacing.
        if (c.spacing <= 0) {
            place(c.kind, c.from, c.length);
            continue;
        }
        float start = line.DistanceAtU(c.from);
        float end = line.DistanceAtU(c.to);
        // A row may run across the loop's start: on a loop 40 long, from 35 to 5 ends at 45, and a
        // spacing of 5 places boxes at 35, 40 and 45, which UAtDistance wraps back.
        if (end < start) end += line.Length();
        // The slack keeps the last box when repeated adding of the spacing lands a hair past the
        // end.
        for (float s = start; s <= end + 1e-4f; s += c.spacing) place(c.kind, line.UAtDistance(s), c.length);
    }

    build.report.minCoinGap = 1e9f;
    for (const Placed& coin : placed) {
        if (coin.kind != CheckpointKind::Coin) continue;
        for (const Placed& other : placed) {
            if (&other == &coin) continue;
            float apart = std::abs(coin.along - other.along);
            apart = std::min(apart, line.Length() - apart);
            // On a loop 40 long, centres at 1 and 39 are 2 apart; with lengths 1 and 0.5 the gap
            // is 1.25. Negative means the boxes overlap along the track.
            build.report.minCoinGap = std::min(build.report.minCoinGap, apart - 0.5f * (coin.length + other.length));
        }
    }

    // Released balls start just above the floor, so the largest settles without a drop.
    build.entry = line.At(d.entry) + glm::vec3(0, kLargestBallRadius + 0.05f, 0);

    MeasureShape(d, fine, build.report);
    MeasureBounds(build.renderMesh, build.report);
    build.report.renderTriangles = static_cast<int>(build.renderMesh.TriangleCount());
    build.report.collisionPieces = static_cast<int>(build.collisionPieces.size());
    return build;
}

} // namespace content
