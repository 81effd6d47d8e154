/*
 * Turns a resource path into table text named after its file and hands it to the callback before
 * returning, so the loader routine has its rows once the call ends.
 */
#include "tables/BaseRefDataMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The asset's name as its file name without folders and extension: "Refdata/Factory" -> "Factory".
std::string ResourceName(std::string_view path) {
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is kept.
    std::string_view name = path.substr(path.rfind('/') + 1);
    // A leading dot does not start an extension: ".cfg" stays whole.
    if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

} // namespace

void BaseRefDataMgr::Load_RefData(std::string_view filePath, const TableTextCallback& callback) {
    std::optional<std::string> text = engine::Resources::LoadText(filePath);
    if (!text) {
        engine::Log::Error("Failed Load_RefData from " + std::string(filePath));
        if (callback) callback(std::nullopt);
        return;
    }
    if (std::string_view(*text).starts_with(kUtf8ByteOrderMark)) text->erase(0, kUtf8ByteOrderMark.size());
    if (callback) callback(TableText{ResourceName(filePath), std::move(*text)});
}
