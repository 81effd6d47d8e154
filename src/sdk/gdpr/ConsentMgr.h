#pragma once

#include "framework/persist/ChangeEvent.h"
#include "sdk/tools/Singleton.h"

#include <optional>
#include <string>

namespace Zephra::Bundles::Internal::GDPR {

// Gathers the user's privacy consent through the consent platform, hosted by the mobile ads
// SDK. ConsentCallBackEvent is raised whenever a consent step ends: at once when consent is
// already known, and again when gathering completes, so a listener may hear it twice.
//
// Main thread only; the platform answers on the main thread.
class ConsentMgr : public Singleton<ConsentMgr> {
public:
    Tansy::ChangeEvent<> ConsentCallBackEvent;

    void Init();
    // True when the consent status is Obtained or NotRequired.
    bool CanRequestAds() const;
    // The consent date gate: always open in developer mode, otherwise from 14 January 2024 (UTC).
    static bool IsShowTime();

    // No listeners (a new runtime, tests).
    void ResetState();

private:
    void GatherConsent();
    void OnUpdateAnswer(const std::optional<std::string>& error);
    void CompleteGathering(const std::optional<std::string>& error);
};

} // namespace Zephra::Bundles::Internal::GDPR
