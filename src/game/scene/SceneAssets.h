#pragma once

#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Mesh;
class Texture2D;
} // namespace engine

namespace Gyrell {

// Meshes and pictures the scene templates share, made once on first use and kept for the run
// (renderers borrow them, so they outlive every scene object).
namespace SceneAssets {

// A sphere of `radius` in `base` with a band of `accent` round its equator, so rolling shows.
const engine::Mesh& BallMesh(float radius, const glm::vec4& base, const glm::vec4& accent);
// The render mesh of the track of a layout template.
const engine::Mesh& TrackMesh(std::string_view layoutTemplateName);
// A box of unit size; scaled by its object for gates and pads.
const engine::Mesh& UnitBox();
// The camera background of a factory type ('A', 'B', 'C').
const engine::Texture2D& Background(char factoryType);
// Round icons of the currencies.
const engine::Texture2D& CoinSprite();
const engine::Texture2D& DiamondSprite();
const engine::Texture2D& SilverSprite();

} // namespace SceneAssets
} // namespace Gyrell
