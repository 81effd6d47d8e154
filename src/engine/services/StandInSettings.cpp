#include "engine/services/StandInSettings.h"

#include "engine/services/AdMediation.h"
#include "engine/services/ConsentPlatform.h"
#include "engine/services/Facebook.h"
#include "engine/services/Firebase.h"
#include "engine/services/GameAnalytics.h"
#include "engine/services/JsonFields.h"
#include "engine/services/MobileAds.h"
#include "engine/services/Singular.h"
#include "engine/services/TrackingAuthorization.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Runs `read` on the nested object `name` of `section`, if there is one.
template <class Read>
void WithObject(const JsonFields& section, const char* name, Read read) {
    // A null pointer skips `read`, so the fields of an absent object keep their defaults. The name
    // is appended to the path: with `where` as "services", the consent fields are read under
    // "services/consent".
    if (const nlohmann::json* object = section.Object(name)) read(JsonFields(*object, section.Where() + "/" + name));
}

} // namespace

StandInSettings ServiceStandIns::Parse(const nlohmann::json& section, const std::string& where) {
    // Starts from the defaults in the struct definitions, and the readers below write into it by
    // reference. A section without "tracking" therefore still yields the answer Authorized after 0
    // seconds.
    StandInSettings s;
    JsonFields fields(section, where);
    WithObject(fields, "consent", [&](const JsonFields& f) {
        f.ReadName("storedStatus", s.consent.storedStatus, ParseConsentStatus);
        f.ReadName("updateStatus", s.consent.updateStatus, ParseConsentStatus);
        f.Read("updateSeconds", s.consent.updateSeconds);
        f.Read("updateError", s.consent.updateError);
        f.ReadName("formStatus", s.consent.formStatus, ParseConsentStatus);
        f.Read("formSeconds", s.consent.formSeconds);
        f.Read("formError", s.consent.formError);
    });
    WithObject(fields, "mobileAds", [&](const JsonFields& f) { f.Read("initError", s.mobileAds.initError); });
    WithObject(fields, "tracking", [&](const JsonFields& f) {
        f.ReadName("storedStatus", s.tracking.storedStatus, ParseTrackingStatus);
        f.ReadName("answer", s.tracking.answer, ParseTrackingStatus);
        f.Read("answerSeconds", s.tracking.answerSeconds);
        f.Read("failedRequests", s.tracking.failedRequests);
        f.Read("unansweredRequests", s.tracking.unansweredRequests);
        f.Read("requestError", s.tracking.requestError);
    });
    WithObject(fields, "firebase", [&](const JsonFields& f) {
        f.ReadName("dependencyStatus", s.firebase.dependencyStatus, ParseDependencyStatus);
        f.Read("answerMilliseconds", s.firebase.answerMilliseconds);
    });
    WithObject(fields, "facebook", [&](const JsonFields& f) {
        f.Read("initialises", s.facebook.initialises);
        f.Read("initSeconds", s.facebook.initSeconds);
    });
    WithObject(fields, "singular", [&](const JsonFields& f) { f.Read("initError", s.singular.initError); });
    return s;
}

// GameAnalytics and AdMediation are reset below but have no part in StandInSettings, so nothing is
// passed to them here.
void ServiceStandIns::Apply(const StandInSettings& settings) {
    ConsentInformation::Configure(settings.consent);
    MobileAds::Configure(settings.mobileAds);
    TrackingAuthorization::Configure(settings.tracking);
    Firebase::Configure(settings.firebase);
    Facebook::Configure(settings.facebook);
    SingularSDK::Configure(settings.singular);
}

void ServiceStandIns::Reset() {
    Firebase::ResetStandIn();
    GameAnalytics::ResetStandIn();
    Facebook::ResetStandIn();
    SingularSDK::ResetStandIn();
    ConsentInformation::ResetStandIn();
    MobileAds::ResetStandIn();
    TrackingAuthorization::ResetStandIn();
    AdMediation::ResetStandIn();
}

} // namespace engine
