/*
 * Holds one process-wide pointer to the settings in use; Use() swaps it, and Current() falls back
 * to built-in defaults while it is null.
 */
#include "game/model/ModelSettings.h"

namespace Gyrell {

namespace {

const ModelSettings* gPublished = nullptr;

} // namespace

const ModelSettings& ModelSettings::Current() {
    static const ModelSettings kDefaults;
    return gPublished ? *gPublished : kDefaults;
}

const ModelSettings* ModelSettings::Published() { return gPublished; }

void ModelSettings::Use(const ModelSettings* settings) { gPublished = settings; }

// The slash is added here, so `path` comes without a leading one.
std::string ModelSettings::ProjectResPath(std::string_view path) const {
    return mProjectShortName + "/" + std::string(path);
}

} // namespace Gyrell
