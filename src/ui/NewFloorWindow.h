#pragma once

#include "ui/BaseWindow.h"
#include "ui/ModelShowView.h"

#include <memory>
#include <string>

namespace SXArt {
class NewFloorArtWin;
}

// Announces a ball level reached for the first time: the ball's model, and what one checkpoint
// pass of it earns. "More" claims one extra ball of that level as a reward.
class NewFloorWindow : public BaseWindowWrapper<NewFloorWindow> {
public:
    // `templatePath` is the display model of the level; `unitPrice` the coins one checkpoint
    // pass earns. `showAD` has no effect.
    void OpenWindow(int level, const std::string& templatePath, double unitPrice, bool showAD);
    void OnClickOK();
    // Closes, then claims the extra ball; the grant asks the model for one ball of the level.
    void OnClickMore();

    int mHeroLV = 0;
    bool mShowAD = false;
    const std::string& mPrice() const { return mPriceText; }
    // The model shown in the model view, empty once cleared.
    const std::string& ShownModelPath() const;
    // Null on a template without a model view.
    const ModelShowView* mModelShowView() const { return mShowView.get(); }

protected:
    void InitCtrl() override;

private:
    SXArt::NewFloorArtWin* mNewFloorArtWin = nullptr;  // null on a template without a view
    std::string mPriceText;
    std::unique_ptr<ModelShowView> mShowView;
};
