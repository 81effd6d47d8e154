#pragma once

#include <span>

namespace engine {
struct ObjectTemplate;
}

// The window templates the launcher registers at start-up, one per window of the game.
std::span<const engine::ObjectTemplate* const> GameWindowTemplates();
