/*
 * Turns resource paths into file contents or registered object builders. LoadJson builds on
 * LoadText, which builds on Locate, where the path check and root search happen. Templates bypass
 * the disk: they sit in one shared map keyed by path, and Instantiate runs their builder on a
 * fresh object.
 */
#include "engine/core/Resources.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    // Checks one part per turn: "UI/../x" yields "UI", then "..", and is refused.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return true;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path,
                                                      std::initializer_list<const char*> extensions) {
    if (!IsSafePath(path)) {
        Log::Error("Resources: refused a path outside the assets folder: " + std::string(path));
        return std::nullopt;
    }
    auto tryRoot = [&](const std::filesystem::path& root) -> std::optional<std::filesystem::path> {
        for (const char* ext : extensions) {
            // The extension is appended, not substituted, so "a.b" is tried as "a.b.txt" first.
            std::filesystem::path candidate = root / (std::string(path) + ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
        return std::nullopt;
    };
    // The main root is tried with every extension first, so its ".bytes" file wins over a ".txt"
    // in an extra root.
    if (auto found = tryRoot(sRoot)) return found;
    for (const auto& root : sExtraRoots)
        if (auto found = tryRoot(root)) return found;
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Locate(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file gives an empty string, not nullopt.
    text << in.rdbuf();
    return text.str();
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    // With exceptions off, a parse error comes back as a discarded value.
    nlohmann::json value = nlohmann::json::parse(*text, nullptr, false);
    if (value.is_discarded()) {
        Log::Error("Resources: " + Locate(path)->string() + " is not valid JSON");
        return std::nullopt;
    }
    return value;
}

std::map<std::string, ObjectTemplate, std::less<>>& Resources::Templates() {
    static std::map<std::string, ObjectTemplate, std::less<>> templates;
    return templates;
}

void Resources::RegisterTemplate(ObjectTemplate objectTemplate) {
    std::string key = objectTemplate.path;
    // Registering a path again overwrites the entry in place, so pointers from LoadTemplate then
    // see the new template.
    Templates()[key] = std::move(objectTemplate);
}

const ObjectTemplate* Resources::LoadTemplate(std::string_view path) {
    if (!IsSafePath(path)) {
        Log::Error("Resources: refused a path outside the assets folder: " + std::string(path));
        return nullptr;
    }
    auto it = Templates().find(path);
    // Points into the map: later registrations leave it valid, ClearTemplates does not.
    return it == Templates().end() ? nullptr : &it->second;
}

GameObject& Resources::Instantiate(const ObjectTemplate& objectTemplate) {
    GameObject& object = GameObject::Create(objectTemplate.name);
    // Calling an empty std::function would throw, so a template without a builder yields just the
    // named object.
    if (objectTemplate.build) objectTemplate.build(object);
    return object;
}

void Resources::ClearTemplates() { Templates().clear(); }

} // namespace engine
