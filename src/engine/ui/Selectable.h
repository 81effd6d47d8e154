#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

#include <cstdint>

#include <glm/vec4.hpp>

namespace engine {

class Graphic;
class Image;
struct Sprite;

// The tints of a control's looks; they multiply its target graphic's colour.
struct ColorBlock {
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // unscaled seconds from one look to the next
};

// The pictures of a control's looks for sprite swapping; null keeps the normal picture.
struct SpriteState {
    const Sprite* highlightedSprite = nullptr;
    const Sprite* pressedSprite = nullptr;
    const Sprite* disabledSprite = nullptr;
};

// A control with the looks normal, highlighted (pointer over it), pressed and disabled, shown
// on its target graphic (the graphic on its own object unless set) by tint or by sprite.
// It is interactable while its own flag is on and no canvas group above it says otherwise.
// Tints fade over fadeDuration of unscaled time, so a paused game still shows presses.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool interactable() const { return mInteractable; }
    void SetInteractable(bool on);
    // Own flag, active and enabled, and the canvas groups above allow it.
    bool IsInteractable() const;
    Transition transition() const { return mTransition; }
    void SetTransition(Transition t) { mTransition = t; }
    // The graphic that shows the looks; null once it has been destroyed.
    Graphic* targetGraphic() const;
    // Kept by id, so a graphic destroyed first only ends the looks.
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& colors() const { return mColors; }
    void SetColors(const ColorBlock& colors) { mColors = colors; }
    const SpriteState& spriteState() const { return mSprites; }
    void SetSpriteState(const SpriteState& sprites) { mSprites = sprites; }

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return mPointerInside; }
    bool isPointerDown() const { return mPointerDown; }
    // Shows the pressed look for `seconds` of unscaled time whatever the pointer does.
    void ShowPressedFor(float seconds);

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnSelect() override {}
    void OnDeselect() override {}

protected:
    // Shows a look; instant skips the fade.
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    bool mInteractable = true;
    Transition mTransition = Transition::ColorTint;
    std::uint64_t mTarget = 0;  // the graphic's instance id
    ColorBlock mColors;
    SpriteState mSprites;
    const Sprite* mNormalSprite = nullptr;
    bool mPointerInside = false;
    bool mPointerDown = false;
    float mForcedPressLeft = 0;
    SelectionState mShown = SelectionState::Normal;
    bool mHasShown = false;
    glm::vec4 mFadeFrom{1};
    glm::vec4 mFadeTo{1};
    float mFadeTime = 0;
    float mFadeLength = 0;
};

} // namespace engine
