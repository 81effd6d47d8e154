/*
 * Builds meshes and textures in code and keeps them in statics inside the getters. A getter
 * returns what it made earlier or builds it on the first request, and the reference stays good as
 * more entries are added, because the objects sit behind unique_ptr. The map caches take no lock,
 * so calls must not overlap on several threads.
 */
#include "game/scene/SceneAssets.h"

#include "content/factory/FactoryTheme.h"
#include "content/track/TrackBuild.h"
#include "engine/geometry/MeshBuilders.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>

namespace Gyrell::SceneAssets {
namespace {

using BallKey = std::tuple<float, float, float, float, float, float, float>;

std::unique_ptr<engine::Texture2D> MakeBackground(char factoryType) {
    constexpr int kWidth = 135, kHeight = 240;
    auto texture = std::make_unique<engine::Texture2D>(kWidth, kHeight, engine::TextureFormat::RGBA32,
                                                       std::string("Background_") + factoryType);
    std::vector<std::uint8_t> pixels = content::BackgroundPixels(factoryType, kWidth, kHeight);
    std::vector<std::uint8_t>& rows = texture->mutablePixels();
    // The row copy below reads a full picture, so it runs only when both buffers have the same
    // size. A picture of any other size, an empty one included, is replaced by a plain fill in the
    // theme's clear colour.
    if (pixels.size() != rows.size()) {
        texture->Fill(content::ThemeOf(factoryType).clearColour);
    } else {
        // The picture's rows run from the top; a texture's from the bottom.
        const std::size_t stride = static_cast<std::size_t>(kWidth) * 4;
        // A row is 135 * 4 = 540 bytes. Picture row 0 lands in texture row 239, and picture row
        // 239 in texture row 0.
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y)), stride,
                        rows.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(kHeight - 1 - y)));
    }
    texture->Apply();
    return texture;
}

// A disc of `rim` round a face of `face`, with soft edges, on a clear ground.
std::unique_ptr<engine::Texture2D> MakeIcon(const char* name, const glm::vec4& face, const glm::vec4& rim) {
    constexpr int kSize = 64;
    auto texture = std::make_unique<engine::Texture2D>(kSize, kSize, engine::TextureFormat::RGBA32, name);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres are mapped into -1 to 1: column 0 gives about -0.984 and column 63
            // about 0.984, so the disc sits evenly in the square.
            float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
            float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            glm::vec4 c = r < 0.72f ? face : rim;
            // Opaque up to r = 0.9375, then fading to clear at r = 1, a width of two pixels. In
            // the corners r is about 1.39, and the clamp holds alpha at 0.
            c.a = std::clamp((1 - r) * 16, 0.0f, 1.0f);
            texture->SetPixel(x, y, c);
        }
    texture->Apply();
    return texture;
}

} // namespace

const engine::Mesh& BallMesh(float radius, const glm::vec4& base, const glm::vec4& accent) {
    static std::map<BallKey, std::unique_ptr<engine::Mesh>> cache;
    BallKey key{radius, base.r, base.g, base.b, accent.r, accent.g, accent.b};
    // A new key creates an empty slot here, which the test below then fills.
    auto& slot = cache[key];
    if (!slot) {
        engine::MeshData data = engine::BuildSphere(radius, 20, 12);
        data.colors.resize(data.positions.size());
        for (std::size_t i = 0; i < data.positions.size(); ++i) {
            // Height as a share of the radius, so the band covers the same part of a ball of any
            // size: at radius 0.5 it reaches 0.14 to either side of the equator.
            float y = data.positions[i].y / radius;
            data.colors[i] = std::abs(y) < 0.28f ? accent : base;
        }
        slot = std::make_unique<engine::Mesh>(std::move(data), "Ball");
    }
    return *slot;
}

const engine::Mesh& TrackMesh(std::string_view layoutTemplateName) {
    static std::map<std::string, std::unique_ptr<engine::Mesh>, std::less<>> cache;
    // std::less<> lets the view be looked up directly; strings are built only on a miss.
    auto it = cache.find(layoutTemplateName);
    if (it == cache.end())
        it = cache.emplace(std::string(layoutTemplateName),
                           std::make_unique<engine::Mesh>(content::LoadTrack(layoutTemplateName).renderMesh,
                                                          std::string(layoutTemplateName)))
                 .first;
    return *it->second;
}

const engine::Mesh& UnitBox() {
    static const engine::Mesh box(engine::BuildBox(glm::vec3(1)), "UnitBox");
    return box;
}

const engine::Texture2D& Background(char factoryType) {
    static std::map<char, std::unique_ptr<engine::Texture2D>> cache;
    auto& slot = cache[factoryType];
    if (!slot) slot = MakeBackground(factoryType);
    return *slot;
}

const engine::Texture2D& CoinSprite() {
    static auto icon = MakeIcon("Sprite_Coin", {1.0f, 0.82f, 0.2f, 1}, {0.85f, 0.55f, 0.05f, 1});
    return *icon;
}

const engine::Texture2D& DiamondSprite() {
    static auto icon = MakeIcon("Sprite_Diamond", {0.55f, 0.9f, 1.0f, 1}, {0.2f, 0.5f, 0.9f, 1});
    return *icon;
}

const engine::Texture2D& SilverSprite() {
    static auto icon = MakeIcon("Sprite_Silver", {0.88f, 0.9f, 0.93f, 1}, {0.55f, 0.58f, 0.62f, 1});
    return *icon;
}

} // namespace Gyrell::SceneAssets
