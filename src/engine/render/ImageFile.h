#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Decoded picture: RGBA, 4 bytes a pixel, rows from the top down (as image files store them).
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Reads a PNG or JPEG file. False with the reason in *error when it cannot.
bool ReadImageFile(const std::filesystem::path& path, ImageData& out, std::string* error = nullptr);
// Writes RGBA rows (top row first) as PNG. False with the reason in *error when it cannot.
bool WritePngFile(const std::filesystem::path& path, int width, int height, const std::uint8_t* rgba,
                  std::string* error = nullptr);

// Raw pictures made at build time, read without decoding: the 8 bytes "GYRLRGBA", the width and
// the height as 32-bit little-endian numbers, then 4 bytes a pixel, rows from the bottom up (as
// textures hold them). `rgba` is resized to the picture. False with the reason in *error for a
// missing, truncated or oversized file, or one of another format.
bool ReadRawRgbaFile(const std::filesystem::path& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                     std::string* error = nullptr);
inline constexpr char kRawRgbaMagic[8] = {'G', 'Y', 'R', 'L', 'R', 'G', 'B', 'A'};

} // namespace engine
