/*
 * Starts the mobile ads SDK and takes the user through the consent step, ending each path by
 * raising ConsentCallBackEvent. Init either gathers consent or, while the date gate is closed,
 * raises the event straight away. Gathering runs through callbacks: the update answer goes to
 * OnUpdateAnswer, which finishes or shows the form, and both end in CompleteGathering. Listeners
 * must subscribe before Init, since it can raise the event before returning.
 */
#include "sdk/gdpr/ConsentMgr.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/services/ConsentPlatform.h"
#include "engine/services/MobileAds.h"
#include "sdk/analytics/SDKBundle.h"
#include "sdk/core/SDKBundleSettings.h"

namespace Zephra::Bundles::Internal::GDPR {
namespace {

std::optional<std::string> MessageOf(const std::optional<engine::FormError>& error) {
    if (!error) return std::nullopt;
    return error->message;
}

} // namespace

void ConsentMgr::Init() {
    // Must come before the CanRequestAds check below, so that developer runs don't start from a
    // stored consent answer.
    if (SDKBundle::IsEnableDevMode()) engine::ConsentInformation::Reset();
    engine::MobileAds::Initialize({});
    engine::MobileAds::SetiOSAppPauseOnBackground(true);
    engine::MobileAds::SetRaiseAdEventsOnMainThread(true);
    // Lets listeners go on without waiting for the platform. One of the branches below still
    // raises the event again, so handlers must tolerate a second call.
    if (CanRequestAds()) ConsentCallBackEvent.Raise();
    if (IsShowTime()) {
        engine::Log::Info("Google Mobile Ads gathering consent.");
        GatherConsent();
    } else {
        engine::Log::Info("Not Time Show Ads gathering consent.");
        ConsentCallBackEvent.Raise();
    }
}

bool ConsentMgr::CanRequestAds() const { return engine::ConsentInformation::CanRequestAds(); }

bool ConsentMgr::IsShowTime() {
    if (SDKBundle::IsEnableDevMode()) return true;
    engine::DateTime today = engine::WallClock::UtcNow();
    // Comparing day numbers avoids a field-by-field test: 1 February 2024 passes although its day,
    // 1, is below 14.
    return engine::DaysFromCivil(today.year, today.month, today.day) >= engine::DaysFromCivil(2024, 1, 14);
}

void ConsentMgr::GatherConsent() {
    engine::Log::Info("Google Mobile Ads gathering consent.");
    engine::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    if (SDKBundle::IsEnableDevMode())
        parameters.debugSettings =
            engine::ConsentDebugSettings{engine::DebugGeography::EEA, SDKBundle::SDKSettings().consentTestDeviceIds};
    // The answers reach the instance through Instance(): a test may replace it meanwhile.
    engine::ConsentInformation::Update(parameters, [](std::optional<engine::FormError> error) {
        Instance().OnUpdateAnswer(MessageOf(error));
    });
}

// The form is reached only when the update succeeded and ads still can't be requested.
void ConsentMgr::OnUpdateAnswer(const std::optional<std::string>& error) {
    if (error) {
        CompleteGathering(error);
        return;
    }
    if (CanRequestAds()) {
        CompleteGathering(std::nullopt);
        return;
    }
    engine::ConsentForm::LoadAndShowConsentFormIfRequired([](std::optional<engine::FormError> dismissal) {
        Instance().CompleteGathering(MessageOf(dismissal));
    });
}

// Failure raises the same event as success, so a listener that needs the outcome has to ask
// CanRequestAds.
void ConsentMgr::CompleteGathering(const std::optional<std::string>& error) {
    if (error) engine::Log::Error("Failed to gather consent with error: " + *error);
    else
        engine::Log::Info("Google Mobile Ads consent updated: " +
                          std::string(engine::ConsentStatusName(engine::ConsentInformation::consentStatus())));
    ConsentCallBackEvent.Raise();
}

void ConsentMgr::ResetState() { ConsentCallBackEvent.Clear(); }

} // namespace Zephra::Bundles::Internal::GDPR
