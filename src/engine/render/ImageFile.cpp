/*
 * Moves pictures between disk and memory: PNG and JPEG are decoded, raw RGBA is taken as it
 * stands, and PNG is encoded. The stb codecs work on memory buffers only, so the file access is
 * done here with streams. Raw pictures come either from bytes fetched earlier or from the disk,
 * and both ways pass the same header check before the pixels are accepted. Failures return false
 * and pass their reason through SetError.
 */
#include "engine/render/ImageFile.h"

#include "engine/core/FilePrefetch.h"

#include <cerrno>
#include <cstring>
#include <fstream>

// The image codecs are compiled into this file only, with internal linkage, so no other part of
// the program can clash with them.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Write callback for stb: `context` is the vector WritePngFile passes in, and appending keeps the
// output whole however many pieces it arrives in.
void AppendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool ReadImageFile(const std::filesystem::path& path, ImageData& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, std::strerror(errno));
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        SetError(error, "empty file");
        return false;
    }
    // The limit of 2^30 bytes keeps the size within the int that stb takes below.
    if (bytes.size() > static_cast<std::size_t>(1) << 30) {
        SetError(error, "file too large");
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // STBI_rgb_alpha makes stb return four channels whatever the file holds, which the `* 4` in
    // the copy below relies on; `channels` receives the file's own count and is not used.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, STBI_rgb_alpha);
    if (!pixels) {
        SetError(error, stbi_failure_reason() ? stbi_failure_reason() : "not a PNG or JPEG picture");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

namespace {

// The 16-byte header of a raw RGBA file of `fileSize` bytes: its size, or false with the reason.
bool ReadRawRgbaHeader(const std::uint8_t* header, std::uint64_t fileSize, std::uint32_t& w, std::uint32_t& h,
                       std::string* error) {
    // The size is tested first, so memcmp never reads past the end of a fetched buffer shorter
    // than the header.
    if (fileSize < 16 || std::memcmp(header, kRawRgbaMagic, sizeof(kRawRgbaMagic)) != 0) {
        SetError(error, "not a raw RGBA picture");
        return false;
    }
    // Built byte by byte, so the result does not depend on the machine's byte order: 00 01 00 00
    // gives 256.
    auto number = [&](int at) {
        return static_cast<std::uint32_t>(header[at]) | static_cast<std::uint32_t>(header[at + 1]) << 8 |
               static_cast<std::uint32_t>(header[at + 2]) << 16 | static_cast<std::uint32_t>(header[at + 3]) << 24;
    };
    w = number(8);
    h = number(12);
    // 16384 pixels a side is past every GPU's texture limit.
    constexpr std::uint32_t kLargestSide = 16384;
    if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) {
        SetError(error, "picture size " + std::to_string(w) + " x " + std::to_string(h) + " out of range");
        return false;
    }
    const std::uint64_t bytes = std::uint64_t{w} * h * 4;
    // The size must match exactly, so both missing and trailing bytes are refused: a 2 x 3 picture
    // needs 16 + 24 = 40 bytes.
    if (fileSize != 16 + bytes) {
        SetError(error, "file holds " + std::to_string(fileSize - 16) + " pixel bytes, not " + std::to_string(bytes));
        return false;
    }
    return true;
}

} // namespace

bool ReadRawRgbaFile(const std::filesystem::path& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                     std::string* error) {
    std::uint32_t w = 0, h = 0;
    if (std::optional<std::vector<std::uint8_t>> fetched = FilePrefetch::Take(path)) {
        // Read ahead whole: the pixels stay where they were read, after the header.
        if (!ReadRawRgbaHeader(fetched->data(), fetched->size(), w, h, error)) return false;
        // Erasing slides the pixels down over the header within the same buffer, which the move
        // then hands to the caller without a second allocation.
        fetched->erase(fetched->begin(), fetched->begin() + 16);
        rgba = std::move(*fetched);
    } else {
        // Opened at the end so that tellg gives the file size; the seek then goes back to the
        // header.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) {
            SetError(error, std::strerror(errno));
            return false;
        }
        const auto fileSize = static_cast<std::uint64_t>(in.tellg());
        in.seekg(0);
        std::uint8_t header[16] = {};
        if (!in.read(reinterpret_cast<char*>(header), sizeof(header))) {
            SetError(error, "not a raw RGBA picture");
            return false;
        }
        if (!ReadRawRgbaHeader(header, fileSize, w, h, error)) return false;
        // Sized only after the header check, which bounds the allocation at 16384 x 16384 x 4
        // bytes.
        rgba.resize(static_cast<std::size_t>(fileSize - sizeof(header)));
        if (!in.read(reinterpret_cast<char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()))) {
            SetError(error, "read failed");
            return false;
        }
    }
    // Set only on success; after a failed pixel read `rgba` may already have been resized.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool WritePngFile(const std::filesystem::path& path, int width, int height, const std::uint8_t* rgba,
                  std::string* error) {
    if (width <= 0 || height <= 0 || !rgba) {
        SetError(error, "no picture to write");
        return false;
    }
    std::vector<std::uint8_t> encoded;
    // Encoding finishes in memory before the file is opened, so a failure here leaves an existing
    // file untouched. The last argument is the row stride: rows must be tightly packed, 1200 bytes
    // for a width of 300.
    if (!stbi_write_png_to_func(AppendToVector, &encoded, width, height, 4, rgba, width * 4)) {
        SetError(error, "PNG encoding failed");
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        SetError(error, std::strerror(errno));
        return false;
    }
    out.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
    // Closing flushes the buffered bytes, so a late write error still reaches the check below.
    out.close();
    if (!out) {
        SetError(error, "write failed");
        return false;
    }
    return true;
}

} // namespace engine
