#pragma once

#include <nlohmann/json_fwd.hpp>

// The state dump's "windows": the open windows in opening order, each with the tree of its
// named controls (active, and where the control has them: interactable, text, fill amount).
nlohmann::json WindowsState();
