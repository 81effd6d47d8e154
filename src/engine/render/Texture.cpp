/*
 * Keeps pictures as byte arrays on the CPU and hands out shared ones by resource path. Load asks
 * TryLoad, which looks in the cache and on a miss has LoadUncached find the file, decode it and
 * turn its rows over; a failed path gives null, which Load swaps for White(). The cache owns the
 * loaded pictures, so callers hold borrowed pointers. SetPixel and Fill change only the CPU bytes
 * and leave Apply to the caller.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/ImageFile.h"

#include <algorithm>
#include <map>
#include <memory>

namespace engine {
namespace {

// Adding 0.5 before the cast rounds to nearest instead of down: 0.5 gives 127.5 + 0.5 = 128, and
// 1.0 gives 255.5, cut to 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Pictures loaded by path, kept for the run; a null entry remembers a path that failed.
std::map<std::string, std::unique_ptr<Texture2D>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<Texture2D>, std::less<>> cache;
    return cache;
}

std::unique_ptr<Texture2D> LoadUncached(std::string_view resourcePath) {
    auto file = Resources::Locate(resourcePath, {".png", ".jpg", ".jpeg", ""});
    if (!file) {
        Log::Warning("texture not found: " + std::string(resourcePath));
        return nullptr;
    }
    ImageData image;
    std::string why;
    if (!ReadImageFile(*file, image, &why)) {
        Log::Warning("texture cannot be read: " + file->string() + " (" + why + ")");
        return nullptr;
    }
    auto texture = std::make_unique<Texture2D>(image.width, image.height, TextureFormat::RGBA32,
                                               std::string(resourcePath));
    // Files store the top row first; textures count rows from the bottom.
    auto& pixels = texture->mutablePixels();
    // Four bytes a pixel, to match the RGBA32 texture made above. With height 3, y = 0 copies file
    // row 2 and y = 2 copies file row 0.
    std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rgba.data() + row * static_cast<std::size_t>(image.height - 1 - y), row,
                    pixels.data() + row * static_cast<std::size_t>(y));
    texture->Apply();
    return texture;
}

} // namespace

Texture::Texture(int width, int height, TextureFormat format, std::string name)
    : mWidth(std::max(width, 1)), mHeight(std::max(height, 1)), mFormat(format), mName(std::move(name)) {}

// The base raises each side to at least 1 before mPixels is sized, and this->width() reads that
// result where a plain width would name the raw parameter: 0 × 5 in RGBA32 makes 1 × 5 pixels, 20
// bytes.
Texture2D::Texture2D(int width, int height, TextureFormat format, std::string name)
    : Texture(width, height, format, std::move(name)),
      mPixels(static_cast<std::size_t>(this->width()) * static_cast<std::size_t>(this->height()) *
                  static_cast<std::size_t>(bytesPerPixel()),
              0) {}

Texture2D::Texture2D(int width, int height, TextureFormat format, std::string name, std::vector<std::uint8_t> pixels)
    : Texture(width, height, format, std::move(name)), mPixels(std::move(pixels)) {
    // A picture of the wrong size is a fault of the caller: keep the size, lose the pixels.
    mPixels.resize(static_cast<std::size_t>(this->width()) * static_cast<std::size_t>(this->height()) *
                   static_cast<std::size_t>(bytesPerPixel()));
}

void Texture2D::SetPixel(int x, int y, const glm::vec4& color) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    // In an RGBA32 picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)) *
                     static_cast<std::size_t>(bytesPerPixel());
    if (format() == TextureFormat::R8) {
        mPixels[at] = ToByte(color.a);
        return;
    }
    for (int c = 0; c < 4; ++c) mPixels[at + static_cast<std::size_t>(c)] = ToByte(color[c]);
}

glm::vec4 Texture2D::GetPixel(int x, int y) const {
    // Reading outside the picture gives the nearest edge pixel, where SetPixel ignores the call.
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)) *
                     static_cast<std::size_t>(bytesPerPixel());
    if (format() == TextureFormat::R8) return {1, 1, 1, mPixels[at] / 255.0f};
    return {mPixels[at] / 255.0f, mPixels[at + 1] / 255.0f, mPixels[at + 2] / 255.0f, mPixels[at + 3] / 255.0f};
}

void Texture2D::Fill(const glm::vec4& color) {
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) SetPixel(x, y, color);
}

const Texture2D* Texture2D::TryLoad(std::string_view resourcePath) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second.get();
    auto texture = LoadUncached(resourcePath);
    // Taken before the move below empties the unique_ptr; the picture stays put on the heap, so
    // the pointer holds as the map grows.
    const Texture2D* result = texture.get();
    cache.emplace(std::string(resourcePath), std::move(texture));
    return result;
}

const Texture2D* Texture2D::Load(std::string_view resourcePath) {
    const Texture2D* texture = TryLoad(resourcePath);
    return texture ? texture : &White();
}

// White() lives outside the cache, so a fallback handed out by Load stays valid. Failed paths are
// forgotten too and get looked up again.
void Texture2D::ClearCache() { Cache().clear(); }

const Texture2D& Texture2D::White() {
    static Texture2D white(1, 1, TextureFormat::RGBA32, "White");
    static const bool filled = (white.Fill({1, 1, 1, 1}), true);
    (void)filled;
    return white;
}

} // namespace engine
