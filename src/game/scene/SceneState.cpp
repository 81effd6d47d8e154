/*
 * Reads the live views into one JSON object in stages: the earnings first, then the world's fields
 * and its balls if a factory view with a record is up. The early returns leave the later keys out
 * altogether, so a reader has to test for them.
 */
#include "game/scene/SceneState.h"

#include "engine/core/GameObject.h"
#include "game/model/FactoryInfo.h"
#include "game/model/HeroInfo.h"
#include "game/scene/Factory.h"
#include "game/scene/GameViewMgr.h"
#include "game/scene/Hero.h"

#include <nlohmann/json.hpp>

namespace Gyrell {

nlohmann::json SceneState() {
    nlohmann::json state = nlohmann::json::object();
    nlohmann::json earnings = nlohmann::json::array();
    // With no earnings yet the key still appears, holding an empty array.
    for (const auto& [facID, earned] : GameViewMgr::EarningsByWorld())
        earnings.push_back({{"world", facID}, {"passes", earned.passes}, {"coins", earned.coins}});
    state["earnings"] = earnings;
    if (!GameViewMgr::IsEnabled()) return state;
    const Factory* view = GameViewMgr::Instance()->mCurFacView;
    if (!view || !view->mFacInfo()) return state;
    state["world"] = view->mFacInfo()->RefFactoryID();
    state["layout"] = view->mFacInfo()->mLayoutLevel();
    state["mergeAnimations"] = view->MergeAnimCount();
    state["earnTexts"] = view->EarnTextCount();
    nlohmann::json balls = nlohmann::json::array();
    for (const auto& [id, hero] : view->mHeros()) {
        glm::vec3 p = hero->transform().position();
        const HeroInfo* record = hero->mHeroInfo();
        // Inner pairs that start with a string make nlohmann read the list as an object; the three
        // bare floats of the position become an array. A ball without a record reports level 0.
        balls.push_back({{"id", id},
                         {"level", record ? record->mLevel() : 0},
                         {"special", hero->mIsSpecialHero()},
                         {"state", ToString(hero->State())},
                         {"position", {p.x, p.y, p.z}}});
    }
    state["balls"] = balls;
    return state;
}

} // namespace Gyrell
