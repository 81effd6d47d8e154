#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;

// A named builder of scene objects, registered under its resource path
// ("Gyrell/UI/Win_MainWindow"). Instantiating creates an object named `name` and lets `build`
// add its components and children.
struct ObjectTemplate {
    std::string path;
    std::string name;
    std::function<void(GameObject&)> build;
};

// Loads what the game asks for by resource path: text and settings assets from the assets
// folder, object templates from the registry. Resource paths come from data (table cells name
// templates), so a path that would leave the assets folder loads nothing and is logged.
class Resources {
public:
    // The assets folder; further roots (assets generated at build time) are searched after it.
    static void SetRoot(std::filesystem::path root) {
        sRoot = std::move(root);
        sExtraRoots.clear();
    }
    static void AddSearchRoot(std::filesystem::path root) { sExtraRoots.push_back(std::move(root)); }
    static const std::filesystem::path& Root() { return sRoot; }

    // A relative path of plain names: not empty, not absolute, no "." or ".." parts.
    static bool IsSafePath(std::string_view path);

    // The text of "<root>/<path>" with the first extension that exists (.txt, .json, .bytes,
    // or none); nothing when missing or unsafe.
    static std::optional<std::string> LoadText(std::string_view path);
    // A settings asset: the JSON at the path; nothing when missing; an error logged naming the
    // file when it is not valid JSON.
    static std::optional<nlohmann::json> LoadJson(std::string_view path);
    // The file a path would load, if any, trying the extensions in order (then the bare path).
    static std::optional<std::filesystem::path> Locate(std::string_view path,
                                                       std::initializer_list<const char*> extensions = {
                                                           ".txt", ".json", ".bytes", ""});

    static void RegisterTemplate(ObjectTemplate objectTemplate);
    static const ObjectTemplate* LoadTemplate(std::string_view path);
    // Builds an object from the template in the current scene.
    static GameObject& Instantiate(const ObjectTemplate& objectTemplate);
    static void ClearTemplates();

private:
    static inline std::filesystem::path sRoot = "assets";
    static inline std::vector<std::filesystem::path> sExtraRoots;
    static std::map<std::string, ObjectTemplate, std::less<>>& Templates();
};

} // namespace engine
