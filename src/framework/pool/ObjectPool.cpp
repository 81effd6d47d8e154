/*
 * Hands out scene objects by template path and takes them back for reuse. A request is first
 * resolved to an instance name and a template, then served from the idle list of that name or,
 * when that is empty, by instantiating the template. Returned objects are filed under their
 * current name, so the name is the only link between an instance and its list. Init must run
 * before the pool root is used as a parent.
 */
#include "framework/pool/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

#include <algorithm>

void ObjectPool::Init() {
    poolTrans = &engine::GameObject::Create("Pool").transform();
    // Only the idle lists are emptied; registered templates and resolved paths stay usable with
    // the new root.
    poolDic.clear();
}

bool ObjectPool::RegTemplate(const engine::ObjectTemplate* objectTemplate) {
    if (!objectTemplate) {
        engine::Log::Info("ObjectPool RegTemplate: no template given");
        return false;
    }
    engine::Log::Info("ObjectPool RegTemplate: " + objectTemplate->name);
    // emplace does not overwrite, so the first template under a name stays in place until Clear.
    if (!GODic.emplace(objectTemplate->name, objectTemplate).second) return false;
    mPaths.clear();  // paths resolve again, now finding it
    return true;
}

engine::GameObject* ObjectPool::Get(std::string_view path, std::string_view templateName,
                                    engine::Transform* parentTrans, bool isResetPos) {
    return Get(std::string(path) + "/" + std::string(templateName), parentTrans, isResetPos);
}

// Takes the text after the last slash as the template name: "ui/Coin" gives template "Coin" and
// instance name "Coin(Clone)". Paths with the same last part therefore share one template and one
// idle list. The returned reference survives later insertions into the map, but not the clearing
// of mPaths in RegTemplate or Clear.
const ObjectPool::PathEntry& ObjectPool::Resolve(std::string_view templatePath) {
    if (auto known = mPaths.find(templatePath); known != mPaths.end()) return known->second;
    auto slash = templatePath.rfind('/');
    std::string name(slash == std::string_view::npos ? templatePath : templatePath.substr(slash + 1));
    auto known = GODic.find(name);
    if (known == GODic.end()) {
        const engine::ObjectTemplate* loaded = engine::Resources::LoadTemplate(templatePath);
        if (!loaded) engine::Log::Error("ObjectPool Get: cannot load the template " + std::string(templatePath));
        // A failed load is stored as null too, which is how later requests know not to try again.
        known = GODic.emplace(name, loaded).first;
    }
    PathEntry entry{name + "(Clone)", known->second};
    return mPaths.emplace(std::string(templatePath), std::move(entry)).first->second;
}

engine::GameObject* ObjectPool::Get(std::string_view templatePath, engine::Transform* parentTrans, bool isResetPos) {
    const PathEntry& entry = Resolve(templatePath);
    engine::Transform* parent = parentTrans ? parentTrans : poolTrans;

    engine::GameObject* object = nullptr;
    // Idle objects are looked for before the template is checked, so a recycled instance can be
    // handed out even when its template is null.
    if (auto idle = poolDic.find(entry.instanceName); idle != poolDic.end() && !idle->second.empty()) {
        object = idle->second.back();
        idle->second.pop_back();
        object->transform().SetParent(parent, false);
    } else {
        // A template that failed once is not loaded again.
        if (!entry.objectTemplate) return nullptr;
        object = &engine::Resources::Instantiate(*entry.objectTemplate);
        object->transform().SetParent(parent, false);
    }
    // Recycle picks the list by name, so the object has to carry exactly this name to come back to
    // the list it is taken from here.
    if (object->name() != entry.instanceName) object->SetName(entry.instanceName);
    if (isResetPos) {
        object->transform().SetLocalPosition(glm::vec3(0));
        object->transform().SetLocalEulerAngles(glm::vec3(0));
    }
    // Activation comes last, once the parent, name and position are set.
    object->SetActive(true);
    return object;
}

engine::GameObject& ObjectPool::Recycle(engine::GameObject& o, bool isResetParent) {
    o.SetActive(false);
    auto idle = poolDic.find(o.name());
    if (idle == poolDic.end()) idle = poolDic.emplace(o.name(), std::vector<engine::GameObject*>()).first;
    // A second entry for the same object would let two Get calls hand it to two callers at once.
    // The search is linear in the length of the idle list.
    if (std::find(idle->second.begin(), idle->second.end(), &o) == idle->second.end()) idle->second.push_back(&o);
    if (isResetParent) o.transform().SetParent(poolTrans, false);
    return o;
}

void ObjectPool::Clear() {
    poolDic.clear();
    GODic.clear();
    // Path entries hold template pointers taken from GODic, so both maps are emptied together.
    mPaths.clear();
}

std::size_t ObjectPool::IdleCount(const std::string& instanceName) const {
    // The lookup uses the full instance name, such as "Coin(Clone)", not the template name or
    // path.
    auto it = poolDic.find(instanceName);
    return it == poolDic.end() ? 0 : it->second.size();
}
