#pragma once

#include "ui/ArtViews.h"
#include "ui/BaseWindow.h"

#include <memory>
#include <vector>

namespace Gyrell {

// One level of the ball list: what a ball of it earns per pass, how many the world has, and a
// free ball of that level once per world.
class BallsInfoItemView {
public:
    explicit BallsInfoItemView(const SXArt::BallsInfoItemArtView& view) : mBallsInfoItemArtView(view) {}

    void SetData(int level);
    void Refresh();
    // Shows the level's ball (its template for the level's look) in the row, from the pool.
    void ShowModel(int level);
    // Claims the level's free ball; once per world.
    void OnReward();
    // Lets go of the reward button and hands the row's ball back to the pool.
    void ClearModel();

    int mLevel = 0;
    const SXArt::BallsInfoItemArtView& artView() const { return mBallsInfoItemArtView; }
    // The ball shown, or null (a level not reached, or the list closed).
    engine::GameObject* mModel() const { return mShown; }

private:
    void ReturnModel(bool underPoolRoot);

    SXArt::BallsInfoItemArtView mBallsInfoItemArtView;
    engine::GameObject* mShown = nullptr;
    bool mListening = false;
};

// The current world's ball levels 1 to 16.
class BallsInfoWindow : public BaseWindowWrapper<BallsInfoWindow> {
public:
    static constexpr int MaxHeroLevel = 16;

    // Fills the rows, then opens.
    void OpenWin();
    void OnCloseClick();
    const std::vector<std::unique_ptr<BallsInfoItemView>>& mItems() const { return mRows; }

protected:
    void InitCtrl() override;

private:
    SXArt::BallsInfoArtWin* mBallsInfoArtWin = nullptr;
    std::vector<std::unique_ptr<BallsInfoItemView>> mRows;
};

} // namespace Gyrell
