#pragma once

#include "engine/render/TextAnchor.h"

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

// Small builders for the window templates: every control is a child object named after the
// field of the control record that refers to it, so scripts and tests reach it by path
// ("Win_MainWindow/mFreeRunner/btnMain"). Positions and sizes are canvas units of the
// 1080 × 1920 reference, y up, relative to the parent's centre unless anchored otherwise.
namespace content::ui {

// The palette the windows share: warm panels over the factory, strong buttons, light text
// with a dark outline so numbers stay readable over any part of the scene.
namespace colors {
inline constexpr glm::vec4 kPanel{0.16f, 0.18f, 0.28f, 0.92f};
inline constexpr glm::vec4 kPanelLight{0.27f, 0.30f, 0.44f, 1};
inline constexpr glm::vec4 kDim{0, 0, 0, 0.55f};
inline constexpr glm::vec4 kGreen{0.20f, 0.72f, 0.36f, 1};
inline constexpr glm::vec4 kBlue{0.20f, 0.52f, 0.90f, 1};
inline constexpr glm::vec4 kOrange{0.96f, 0.58f, 0.16f, 1};
inline constexpr glm::vec4 kPurple{0.58f, 0.36f, 0.86f, 1};
inline constexpr glm::vec4 kRed{0.90f, 0.22f, 0.22f, 1};
inline constexpr glm::vec4 kGold{1.00f, 0.80f, 0.18f, 1};
inline constexpr glm::vec4 kDiamond{0.36f, 0.86f, 0.96f, 1};
inline constexpr glm::vec4 kText{1, 1, 1, 1};
inline constexpr glm::vec4 kOutline{0.05f, 0.05f, 0.10f, 1};
} // namespace colors

// An empty rectangle under `parent`.
engine::GameObject& Node(engine::GameObject& parent, std::string_view name, glm::vec2 position, glm::vec2 size);
// The same, anchored at a point of the parent (0,0 lower-left … 1,1 upper-right) with the
// pivot there too, so `position` is the offset from that corner or edge.
engine::GameObject& AnchoredNode(engine::GameObject& parent, std::string_view name, glm::vec2 anchor,
                                 glm::vec2 position, glm::vec2 size);
// A rectangle covering its parent.
engine::GameObject& FillNode(engine::GameObject& parent, std::string_view name);

// A plain or pictured rectangle, tinted by `color`; the sprite by name (sliced when it has
// borders), none for the plain colour.
engine::Image& Panel(engine::GameObject& object, const glm::vec4& color, std::string_view sprite = {});
// Text on `object`: centred, outlined, wrapping off (a button's text must fit on one line).
engine::Text& Label(engine::GameObject& object, std::string text, float fontSize,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A coloured button with the disabled look dark and faded, so an unaffordable action reads
// at a glance.
engine::Button& ButtonOn(engine::GameObject& object, const glm::vec4& color, std::string_view sprite = {});

// A plain 3D node under an interface rectangle, for a turning ball model: what sits below it is
// placed in canvas units times `unitsPerMetre`, and it turns in depth (a rectangle only turns
// in the plane of the canvas).
engine::Transform& ModelNode(engine::GameObject& parent, std::string_view name, float unitsPerMetre);

} // namespace content::ui
