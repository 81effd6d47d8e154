/*
 * Turns a factory type letter into a colour theme and paints a background picture from it. ThemeOf
 * picks the fixed colours; BackgroundPixels asks it for the theme, blends the two sky colours down
 * the rows and tints each pixel towards the accent by the strength Pattern returns. Both entry
 * points log an unknown letter and carry on with A, so Pattern is only called with a checked type.
 */
#include "content/factory/FactoryTheme.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include <glm/common.hpp>

namespace content {
namespace {

// Takes red from the top byte, as in 0xffb020, which gives about (1, 0.69, 0.13) with alpha 1.
glm::vec4 Hex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

bool KnownType(char type) { return type == 'A' || type == 'B' || type == 'C'; }

// How strongly the type's pattern lights a pixel, 0..1, at (x, y) in pixels of a picture whose
// shorter side is `scale` pixels.
float Pattern(char type, float x, float y, float scale) {
    // Keeps the cell and band sizes below above zero, since they are used as divisors.
    float s = std::max(scale, 1.0f);
    switch (type) {
    case 'B': {
        // Rising bubbles: soft discs on a staggered grid.
        float cell = s / 6;
        float row = std::floor(y / cell);
        // Odd rows shift by half a cell; cx and cy are then measured from the cell's centre.
        float cx = std::fmod(x + (std::fmod(row, 2.0f) * 0.5f) * cell, cell) - 0.5f * cell;
        float cy = std::fmod(y, cell) - 0.5f * cell;
        // The radius changes by row, between 0.044 and 0.22 of a cell.
        float r = 0.22f * cell * (0.6f + 0.4f * std::sin(row * 1.7f));
        float d = std::sqrt(cx * cx + cy * cy);
        // Brightest at distance r from the centre and dark again 0.05 of a cell to either side, so
        // the outline shows and the middle of a larger bubble stays unlit.
        return std::clamp(1.0f - std::abs(d - r) / (0.05f * cell), 0.0f, 1.0f);
    }
    case 'C': {
        // Rolling hills: three layers of sine waves.
        float v = 0;
        for (int k = 1; k <= 3; ++k) {
            float fk = static_cast<float>(k);
            // y grows downwards, so each further layer starts lower and is brighter: 0.25, 0.5,
            // then 0.75.
            float crest = s * (0.35f + 0.12f * fk) + 0.05f * s * std::sin(x / s * 6.0f * fk + fk);
            if (y > crest) v = std::max(v, 0.25f * fk);
        }
        return v;
    }
    default: {
        // Workshop stripes: diagonal bands.
        float band = std::fmod(x + y, s / 4);
        // A quarter of each band is lit: at a scale of 256, 16 pixels out of every 64.
        return band < s / 16 ? 1.0f : 0.0f;
    }
    }
}

} // namespace

FactoryTheme ThemeOf(char factoryType) {
    if (!KnownType(factoryType)) {
        engine::Log::Error(fmt::format("unknown factory type '{}': using the theme of A", factoryType));
        factoryType = 'A';
    }
    FactoryTheme t;
    switch (factoryType) {
    case 'B':  // night lab: deep blue and violet, cyan accents
        t.floor = Hex(0x3d5a9e);
        t.wall = Hex(0xb8c6ec);
        t.accent = Hex(0x38e0f0);
        t.clearColour = Hex(0x10142e);
        t.skyTop = Hex(0x1a1f4a);
        t.skyBottom = Hex(0x4b2c6e);
        break;
    case 'C':  // greenhouse: moss and teal, lime accents
        t.floor = Hex(0x3f7d5a);
        t.wall = Hex(0xd9ecc4);
        t.accent = Hex(0xc6f04a);
        t.clearColour = Hex(0x12261d);
        t.skyTop = Hex(0x9fd8c8);
        t.skyBottom = Hex(0x2f6b55);
        break;
    default:  // workshop: terracotta and sand, amber accents
        t.floor = Hex(0xb4583a);
        t.wall = Hex(0xf2dcb5);
        t.accent = Hex(0xffb020);
        t.clearColour = Hex(0x2a1a12);
        t.skyTop = Hex(0xf6c68e);
        t.skyBottom = Hex(0x8a3f2a);
        break;
    }
    return t;
}

std::vector<std::uint8_t> BackgroundPixels(char factoryType, int width, int height) {
    if (width < 1 || height < 1) return {};
    // Checked here as well as in ThemeOf, so a bad letter is logged once and Pattern gets the same
    // type as the theme.
    if (!KnownType(factoryType)) {
        engine::Log::Error(fmt::format("unknown factory type '{}': using the background of A", factoryType));
        factoryType = 'A';
    }
    FactoryTheme theme = ThemeOf(factoryType);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    float scale = static_cast<float>(std::min(width, height));
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        // A picture one row high has no gradient to divide by and takes the top colour.
        float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
        glm::vec4 sky = glm::mix(theme.skyTop, theme.skyBottom, t);
        for (int x = 0; x < width; ++x) {
            float light = Pattern(factoryType, static_cast<float>(x), static_cast<float>(y), scale);
            glm::vec4 c = glm::mix(sky, theme.accent, 0.18f * light);
            pixels[i++] = byte(c.r);
            pixels[i++] = byte(c.g);
            pixels[i++] = byte(c.b);
            pixels[i++] = 255;
        }
    }
    return pixels;
}

} // namespace content
