/*
 * Clears the bundle's shared state and then creates its bootstrap object in the given scene.
 */
#include "sdk/bootstrap/PlaceSDKBundle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/StandInSettings.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/SDKBundle.h"
#include "sdk/bootstrap/Tracking.h"
#include "sdk/bootstrap/ZPSDKBundleBehaviour.h"
#include "sdk/core/ZPLog.h"
#include "sdk/gdpr/ConsentMgr.h"

void ResetSDKBundleState() {
    using namespace Zephra::Bundles::Internal;
    // Firebase's worker first: its answer would otherwise land in the state being cleared.
    engine::ServiceStandIns::Reset();
    Analytics::AnalyticsManager::ResetState();
    GDPR::ConsentMgr::Instance().ResetState();
    Tracking::ClearState();
    SDKBundle::ResetState();
    ZPLog::ResetState();
}

void PlaceSDKBundle(engine::Scene& scene) {
    // The reset has to come first: adding the behaviour sets its start-up flow going, and a later
    // reset would wipe the listeners and state that flow had just set up.
    ResetSDKBundleState();
    scene.CreateObject("ZPSDKBundle").AddComponent<Zephra::Bundles::Internal::ZPSDKBundleBehaviour>();
}
