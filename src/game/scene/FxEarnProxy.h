#pragma once

#include "engine/core/Component.h"
#include "game/scene/FlyTxt.h"

#include <string>

namespace engine {
class MeshRenderer;
class TextMesh;
} // namespace engine

namespace Gyrell {

// How an earn text reads (stored as int).
enum class FxEarnType { Default = 0, Gold = 1, Silver = 2, Damage = 3, HP = 4 };

// The floating "+12.3K" over a ball that earned: shown for two seconds of game time, then
// back to the pool, telling its parent list.
class FxEarnProxy : public engine::Component, public IFlyTxtChild {
public:
    // Name of the template's text child.
    static constexpr const char* kTextChildName = "txtEarn";
    // The batch group of earn texts: GameViewMgr's "EarnTexts" batch draws them all in one call.
    static constexpr int kTextBatchGroup = 2;
    static constexpr float kShowSeconds = 2;

    void Awake() override;
    void Update() override;

    // Default type with the data manager's decimal setting.
    void SetData(double gain, IFlyTxtParent* clearAction);
    void SetData(double gain, IFlyTxtParent* clearAction, int fxEarnType, bool showDecimal);
    void ClearData() override;

    bool IsShowing() const { return mClearTimerRunning; }
    const std::string& Text() const;

    std::string mPreStr = "+";
    engine::MeshRenderer* mImg = nullptr;  // an icon beside the text; may be empty
    engine::TextMesh* txtEarn = nullptr;
    IFlyTxtParent* OnClear = nullptr;

private:
    float mClearLeft = 0;  // seconds until the text clears itself
    bool mClearTimerRunning = false;
    std::string mText;     // kept so the text's storage is reused
};

} // namespace Gyrell
