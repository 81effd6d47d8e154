// The settings reader's source files also hand the settings to the service stand-ins and load
// the asset from disk; the fuzzer exercises only the reading, so those ends do nothing here.

#include "engine/core/Resources.h"
#include "engine/services/AdMediation.h"
#include "engine/services/ConsentPlatform.h"
#include "engine/services/Facebook.h"
#include "engine/services/Firebase.h"
#include "engine/services/GameAnalytics.h"
#include "engine/services/MobileAds.h"
#include "engine/services/Singular.h"
#include "engine/services/TrackingAuthorization.h"

#include <nlohmann/json.hpp>

namespace engine {

void MobileAds::Configure(const MobileAdsStandIn&) {}
void TrackingAuthorization::Configure(const TrackingStandIn&) {}
void Firebase::Configure(const FirebaseStandIn&) {}
void Facebook::Configure(const FacebookStandIn&) {}
void SingularSDK::Configure(const SingularStandIn&) {}
void ConsentInformation::Configure(const ConsentStandIn&) {}
void GameAnalytics::ResetStandIn() {}
void Facebook::ResetStandIn() {}
void SingularSDK::ResetStandIn() {}
void ConsentInformation::ResetStandIn() {}
void MobileAds::ResetStandIn() {}
void TrackingAuthorization::ResetStandIn() {}
void AdMediation::ResetStandIn() {}
void Firebase::ResetStandIn() {}
std::optional<nlohmann::json> Resources::LoadJson(std::string_view) { return std::nullopt; }

} // namespace engine
