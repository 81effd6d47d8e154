#pragma once

#include "engine/core/Component.h"

namespace Tansy {

// Marks an object whose renderers cast into the projected shadow, and tracks whether any
// camera sees it.
class RenderVis : public engine::Component {
public:
    bool IsVisible() const { return mIsVisible; }
    int mSubmeshIndex = 0;  // the sub-mesh drawn into the shadow texture

    void OnBecameVisible() override { mIsVisible = true; }
    void OnBecameInvisible() override { mIsVisible = false; }

private:
    bool mIsVisible = false;
};

} // namespace Tansy
