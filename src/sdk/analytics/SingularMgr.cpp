/*
 * Starts the Singular SDK and passes events to it. Init has to come before the events are of use,
 * since it hands over the credentials that SDKBundle reads from the settings.
 */
#include "sdk/analytics/SingularMgr.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Singular.h"
#include "sdk/analytics/SDKBundle.h"
#include "sdk/core/ZPLog.h"

namespace Zephra::Bundles::Internal::Analytics {

void SingularMgr::Init() {
    engine::Scene* scene = engine::Scene::Current();
    engine::SingularSDK* sdk = nullptr;
    // Without a current scene there is no component to carry the credentials, yet the global
    // property is still set and the SDK still started.
    if (scene) sdk = &scene->CreateObject("SingularSDKObject").AddComponent<engine::SingularSDK>();
    engine::SingularSDK::SetGlobalProperty("app version", engine::Application::version(), true);
    if (sdk) {
        sdk->SingularAPIKey = SDKBundle::GetSingularAPIKey();
        sdk->SingularSecret = SDKBundle::GetSingularSecretkey();
        sdk->facebookAppId = SDKBundle::GetFacebookID();
    }
    // Comes last, once the component's fields are filled in.
    engine::SingularSDK::InitializeSingularSDK();
    ZPLog::Log(TAG, "Initializing SingularSDK");
}

void SingularMgr::LogEvent(std::string_view name) { engine::SingularSDK::Event(name); }

void SingularMgr::LogEvent(std::string_view name, const EventProperties& attributes) {
    engine::SingularSDK::Event(name, attributes.ToParameters());
}

} // namespace Zephra::Bundles::Internal::Analytics
