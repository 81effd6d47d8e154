/*
 * Merges consecutive screen quads into draw runs and keeps the sorted list of passes that supply
 * them. Each added quad takes the innermost clip and either extends the last run or opens a new
 * one, so changes of texture or clip and scene inserts decide the number of draw calls. The passes
 * live in one process-wide list that is sorted again whenever it changes.
 */
#include "engine/render/ScreenBatch.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

struct PassEntry {
    ScreenPass* pass;
    int order;
};

struct PassList {
    std::vector<PassEntry> entries;
    std::vector<ScreenPass*> sorted;
};

PassList& Passes() {
    static PassList list;
    return list;
}

void Resort() {
    PassList& list = Passes();
    // Stable, so passes of equal order keep the order they were added in.
    std::stable_sort(list.entries.begin(), list.entries.end(),
                     [](const PassEntry& a, const PassEntry& b) { return a.order < b.order; });
    list.sorted.clear();
    for (const PassEntry& e : list.entries) list.sorted.push_back(e.pass);
}

glm::vec4 Intersect(const glm::vec4& a, const glm::vec4& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    // Disjoint rectangles give zero width or height, not a negative one: spans 0 to 10 and 20 to
    // 30 would otherwise give -10.
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

} // namespace

void ScreenBatch::Clear() {
    mVertices.clear();
    mRuns.clear();
    mClips.clear();
    mInserts.clear();
    mBreakRun = false;
}

void ScreenBatch::AddSceneInsert(const Camera& camera, const Transform& root, const glm::mat4& viewProj,
                                 glm::mat4 (*placement)(const Transform&)) {
    // The run index is taken now, and the forced break makes the next quad open exactly that run;
    // joined to the previous run, it would be drawn before the objects.
    mInserts.push_back({&camera, &root, viewProj, placement, static_cast<std::uint32_t>(mRuns.size())});
    mBreakRun = true;
}

void ScreenBatch::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                          const Texture* texture, float distanceEdge) {
    bool clipped = !mClips.empty();
    glm::vec4 clip = clipped ? mClips.back() : glm::vec4(0);
    // Counted before the four vertices go in, so it is this quad's own index.
    auto quad = static_cast<std::uint32_t>(quadCount());
    if (mBreakRun || mRuns.empty() || mRuns.back().texture != texture || mRuns.back().clipped != clipped ||
        (clipped && mRuns.back().clip != clip))
        mRuns.push_back({texture, clip, clipped, quad, 0});
    mBreakRun = false;
    ++mRuns.back().quadCount;
    for (int i = 0; i < 4; ++i) mVertices.push_back({corners[i], uvs[i], color, distanceEdge});
}

void ScreenBatch::AddRect(const glm::vec4& rect, const glm::vec4& color, const Texture* texture,
                          const glm::vec4& uvRect) {
    const glm::vec2 corners[4] = {
        {rect.x, rect.y}, {rect.x + rect.z, rect.y}, {rect.x + rect.z, rect.y + rect.w}, {rect.x, rect.y + rect.w}};
    const glm::vec2 uvs[4] = {{uvRect.x, uvRect.y},
                              {uvRect.x + uvRect.z, uvRect.y},
                              {uvRect.x + uvRect.z, uvRect.y + uvRect.w},
                              {uvRect.x, uvRect.y + uvRect.w}};
    AddQuad(corners, uvs, color, texture);
}

void ScreenBatch::PushClip(const glm::vec4& rect) {
    // Stored already intersected, so the top of the stack alone is the effective clip.
    mClips.push_back(mClips.empty() ? rect : Intersect(mClips.back(), rect));
}

void ScreenBatch::PopClip() {
    if (!mClips.empty()) mClips.pop_back();
}

ScreenPass::~ScreenPass() { Remove(this); }

void ScreenPass::Add(ScreenPass* pass, int order) {
    if (!pass) return;
    // A pass added again moves to its new order, behind the others there, instead of being drawn
    // twice.
    Remove(pass);
    Passes().entries.push_back({pass, order});
    Resort();
}

void ScreenPass::Remove(ScreenPass* pass) {
    PassList& list = Passes();
    auto before = list.entries.size();
    std::erase_if(list.entries, [&](const PassEntry& e) { return e.pass == pass; });
    if (list.entries.size() != before) Resort();
}

const std::vector<ScreenPass*>& ScreenPass::All() { return Passes().sorted; }

} // namespace engine
