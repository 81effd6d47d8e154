#pragma once

#include "engine/core/Component.h"
#include "game/scene/FlyTxt.h"

#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class ParticleSystem;
class Texture;
class Transform;
} // namespace engine
namespace Tansy {
class CountDown;
}

namespace Gyrell {

class FactoryInfo;
class FxEarnProxy;
class Hero;
class HeroInfo;
class Layout;
class MergeAnimProxy;

// The view of one factory (world): its track layout, one ball view per ball record (made one
// per mBornInterval), the running merge animations and the floating earn texts. A pooled
// object; the scene manager builds it with SetData and takes it down with ClearData.
class Factory : public engine::Component, public IFlyTxtParent {
public:
    Factory();
    ~Factory() override;

    void SetData(FactoryInfo& factoryInfo);
    void ClearData();
    // Once per frame from the scene manager: merges, balls (ascending id), the creation timer.
    void LogicUpdate();
    // The creation timer's action.
    void FixedLogicUpdate() { CreateHeroView(); }

    // Makes the view of the first record without one and queues it; at most one per call.
    void CreateHeroView();
    // A view for `heroInfo` at the born point, on the ball layer, in the map; no state set.
    Hero* GenHero(HeroInfo& heroInfo);
    void AddHeroView(int heroID);
    void OnMergeHero(int newHeroID, const std::vector<int>& dels);
    // Takes the ball's view down; with isCreate the ball comes back through the queue, made
    // by the creation timer at its pace.
    void OnReloadHero(int heroID, bool isCreate);

    void CreateLayoutView();
    void ClearLayoutView();
    void OnReloadLayout();
    // Camera mode, pan box and follow point for the layout level.
    void RefreshBannerLayout();

    void ShowEarn(int heroID, double gain, const glm::vec3& offset);
    void HideEarn(FxEarnProxy& fxEarnProxy) override;

    void ClearHeros();
    // Removes the map entry of `heroID` when it is `view` (or any view when `view` is null).
    void ClearHero(int heroID, const Hero* view = nullptr);
    Hero* GetHeroViewWithID(int heroPos) const;
    engine::Transform* HeroParent() { return &transform(); }

    FactoryInfo* mFacInfo() const { return _mFacInfo; }
    void SetmFacInfo(FactoryInfo* info) { _mFacInfo = info; }
    glm::vec3 mBornPos() const;
    // The layout's entry point when it has one, else the factory's.
    glm::vec3 mFinalPos() const;
    // In front of the camera, mDisForMerge away; follows the camera.
    glm::vec3 mMergePos() const;

    const std::map<int, Hero*>& mHeros() const { return _mHeros; }
    Layout* mLayout() const { return _mLayout; }
    std::size_t MergeAnimCount() const { return mBallMergeAnims.size(); }
    std::size_t EarnTextCount() const { return earnProxyList.size(); }

    // Set in the template.
    engine::Transform* mBornTrans = nullptr;
    engine::Transform* mFinalTrans = nullptr;
    float mBornInterval = 1;  // seconds between two ball-view creations
    engine::ParticleSystem* mMergeEffect = nullptr;
    engine::Transform* mLayoutContainer = nullptr;
    const engine::Texture* mBackGroundTex = nullptr;

    // Base of the camera framing: the follow point of layouts up to level 8.
    static constexpr float kFrameX = -0.57f;
    static constexpr float kFrameY = -0.7f;
    // Extra reach of the camera over extended layouts (levels above 8).
    static constexpr float kExtPan = 6;

private:
    void PlayMergeEffect();
    void FinishMerge(MergeAnimProxy& anim, std::vector<Hero*> merged, Hero* newHero);
    // The pooled object of a ball, with a fallback ball when its template is missing.
    engine::GameObject* TakeBallObject(HeroInfo& heroInfo);

    FactoryInfo* _mFacInfo = nullptr;
    Layout* _mLayout = nullptr;
    std::map<int, Hero*> _mHeros;
    std::vector<IFlyTxtChild*> earnProxyList;
    std::vector<std::unique_ptr<MergeAnimProxy>> mBallMergeAnims;
    // Finished animations wait here until the tick that ran them has returned.
    std::vector<std::unique_ptr<MergeAnimProxy>> mFinishedAnims;
    std::unique_ptr<Tansy::CountDown> mCountDown;
};

} // namespace Gyrell
