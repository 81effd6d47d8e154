#include "framework/pool/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

void ObjectPool::Init() {
    poolTrans = &engine::GameObject::Create("Pool").transform();
    poolDic.clear();
}

bool ObjectPool::RegTemplate(const engine::ObjectTemplate* objectTemplate) {
    if (!objectTemplate) {
        engine::Log::Info("ObjectPool RegTemplate: no template given");
        return false;
    }
    engine::Log::Info("ObjectPool RegTemplate: " + objectTemplate->name);
    return GODic.emplace(objectTemplate->name, objectTemplate).second;
}

engine::GameObject* ObjectPool::Get(std::string_view path, std::string_view templateName,
                                    engine::Transform* parentTrans, bool isResetPos) {
    return Get(std::string(path) + "/" + std::string(templateName), parentTrans, isResetPos);
}

engine::GameObject* ObjectPool::Get(std::string_view templatePath, engine::Transform* parentTrans, bool isResetPos) {
    auto slash = templatePath.rfind('/');
    std::string name(slash == std::string_view::npos ? templatePath : templatePath.substr(slash + 1));
    std::string instanceName = name + "(Clone)";
    engine::Transform* parent = parentTrans ? parentTrans : poolTrans;

    engine::GameObject* object = nullptr;
    if (auto idle = poolDic.find(instanceName); idle != poolDic.end() && !idle->second.empty()) {
        object = *idle->second.begin();
        idle->second.erase(idle->second.begin());
        object->transform().SetParent(parent, false);
    } else {
        auto known = GODic.find(name);
        if (known == GODic.end()) {
            const engine::ObjectTemplate* loaded = engine::Resources::LoadTemplate(templatePath);
            if (!loaded) engine::Log::Error("ObjectPool Get: cannot load the template " + std::string(templatePath));
            known = GODic.emplace(name, loaded).first;
        }
        // A template that failed once is not loaded again.
        if (!known->second) return nullptr;
        object = &engine::Resources::Instantiate(*known->second);
        object->transform().SetParent(parent, false);
    }
    object->SetName(instanceName);
    if (isResetPos) {
        object->transform().SetLocalPosition(glm::vec3(0));
        object->transform().SetLocalEulerAngles(glm::vec3(0));
    }
    object->SetActive(true);
    return object;
}

engine::GameObject& ObjectPool::Recycle(engine::GameObject& o, bool isResetParent) {
    o.SetActive(false);
    poolDic[o.name()].insert(&o);
    if (isResetParent) o.transform().SetParent(poolTrans, false);
    return o;
}

void ObjectPool::Clear() {
    poolDic.clear();
    GODic.clear();
}

std::size_t ObjectPool::IdleCount(const std::string& instanceName) const {
    auto it = poolDic.find(instanceName);
    return it == poolDic.end() ? 0 : it->second.size();
}
