#pragma once

#include "framework/singleton/SXSingleton.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
struct ObjectTemplate;
} // namespace engine

// Scene objects made from templates by resource path, kept inactive for reuse when returned.
// Every instance is named after its template with "(Clone)" added, and that name is its pool.
// Once a path has been asked for and its idle list has grown to its working size, taking and
// returning objects allocates nothing; the most recently returned object is reused first.
class ObjectPool : public SXSingleton<ObjectPool> {
public:
    // Creates the root object "Pool" that idle instances wait under.
    void Init();
    engine::Transform* PoolTrans() const { return poolTrans; }
    engine::Transform* GetTrans() const { return poolTrans; }

    // Registers an already loaded template under its own name; false when none is given or
    // the name is taken.
    bool RegTemplate(const engine::ObjectTemplate* objectTemplate);

    // An active instance for the template at `templateName` (a resource path), under
    // `parentTrans` (the pool root when null); at the local origin with no rotation when
    // `isResetPos`. Null, with an error naming the path, when the template cannot be loaded.
    engine::GameObject* Get(std::string_view templateName, engine::Transform* parentTrans = nullptr,
                            bool isResetPos = true);
    engine::GameObject* Get(std::string_view path, std::string_view templateName, engine::Transform* parentTrans,
                            bool isResetPos = true);

    // Deactivates `o` and keeps it for reuse (once, however often it is returned); under the
    // pool root when `isResetParent`.
    engine::GameObject& Recycle(engine::GameObject& o, bool isResetParent = true);

    // Forgets every idle set and template; the objects themselves stay in the scene.
    void Clear();

    std::size_t IdleCount(const std::string& instanceName) const;

private:
    // What a resource path resolves to, remembered on its first request.
    struct PathEntry {
        std::string instanceName;
        const engine::ObjectTemplate* objectTemplate = nullptr;
    };
    const PathEntry& Resolve(std::string_view templatePath);

    std::map<std::string, std::vector<engine::GameObject*>, std::less<>> poolDic;
    std::map<std::string, const engine::ObjectTemplate*, std::less<>> GODic;
    std::map<std::string, PathEntry, std::less<>> mPaths;
    engine::Transform* poolTrans = nullptr;
};
