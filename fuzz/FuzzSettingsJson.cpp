// The SDK bundle's settings asset (SDKBundle/Settings.json), which a build or a modder may
// edit: any text is read as settings with defaults for what is missing or of the wrong type,
// or refused as not JSON; never a crash or an exception out of the reader.

#include "engine/core/Log.h"
#include "sdk/core/SDKBundleSettings.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const nlohmann::json root = nlohmann::json::parse(data, data + size, nullptr, false);
    if (root.is_discarded()) return 0;
    Zephra::Bundles::Internal::SDKBundleSettings::FromJson(root, "fuzz");
    return 0;
}
