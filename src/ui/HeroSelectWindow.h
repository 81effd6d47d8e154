#pragma once

#include "ui/ArtViews.h"
#include "ui/BaseWindow.h"
#include "ui/ModelShowView.h"

#include <deque>
#include <string>
#include <vector>

// The ball-type lottery: the level's three looks side by side; "pick again" claims a reward
// and runs a highlight that jumps from look to look, slowing down, and settles on a look other
// than the one picked before; OK gives the level the picked look and one ball of it.
class HeroSelectWindow : public BaseWindowWrapper<HeroSelectWindow> {
public:
    void OpenWindow(int heroLV, const std::vector<std::string>& templatePaths);
    void OnClickAD();
    void OnClickOK();
    void SelectIndex(int index);
    void FinalSelectIndex(int index);
    // Uniform in [0, RANGE); with `differ`, never mSelecteIndex (the next one instead).
    int RandomIndex(bool differ) const;

    int mHeroLV = 0;
    int mSelecteIndex = 0;
    bool mStartRandom = false;
    float mPassTime = 0;
    float mCurPassTime = 0;
    float mRandomInterval = 0;
    const std::deque<ModelShowView>& mModelShowViews() const { return mViews; }

protected:
    void InitCtrl() override;
    void Update() override;

private:
    SXArt::HeroSelectArtWin* mHeroSelectArtWin = nullptr;
    std::deque<ModelShowView> mViews;  // stable addresses: each button calls back into its place
};
