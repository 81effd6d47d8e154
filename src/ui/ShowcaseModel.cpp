#include "ui/ShowcaseModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "framework/pool/ObjectPool.h"
#include "framework/util/Util.h"
#include "game/scene/Hero.h"

#include <glm/vec3.hpp>

namespace {

// Colliders first: a body switched off while its collider is on leaves that collider behind
// as a standalone one.
template <class T>
void SetEnabledBelow(engine::Transform& node, bool enabled) {
    for (const auto& component : node.gameObject().components())
        if (auto* c = dynamic_cast<T*>(component.get())) c->SetEnabled(enabled);
    for (engine::Transform* child : node.children()) SetEnabledBelow<T>(*child, enabled);
}

void SetPhysicsAndBehaviour(engine::GameObject& model, bool on) {
    if (on) {
        SetEnabledBelow<engine::Rigidbody>(model.transform(), true);
        SetEnabledBelow<engine::Collider>(model.transform(), true);
    } else {
        SetEnabledBelow<engine::Collider>(model.transform(), false);
        SetEnabledBelow<engine::Rigidbody>(model.transform(), false);
    }
    // A ball's behaviour turns its number to the scene camera; in a window it faces the viewer.
    SetEnabledBelow<Gyrell::Hero>(model.transform(), on);
}

engine::TextMesh* LabelOf(engine::GameObject& model) {
    auto* hero = model.GetComponent<Gyrell::Hero>();
    return hero && hero->mLabel ? hero->mLabel->gameObject().GetComponent<engine::TextMesh>() : nullptr;
}

// The number on the ball's front, read by the interface camera (it looks along +z), and drawn
// by itself: on the track the world's batch of numbers draws it, and that batch only gathers
// the balls of its world.
void ShowLabelInWindow(engine::GameObject& model) {
    engine::TextMesh* label = LabelOf(model);
    if (!label) return;
    float radius = 0.25f;
    if (auto* sphere = model.GetComponent<engine::SphereCollider>()) radius = sphere->radius();
    label->transform().SetLocalPosition({0, 0, -radius * 1.02f});
    label->transform().SetLocalEulerAngles(glm::vec3(0));
    label->SetBatchGroup(0);
}

} // namespace

engine::GameObject* ShowcaseModel::Take(const std::string& templatePath, engine::Transform& container) {
    if (templatePath.empty()) return nullptr;
    engine::GameObject* model = ObjectPool::Instance().Get(templatePath, &container, true);
    if (!model) return nullptr;
    SetPhysicsAndBehaviour(*model, false);
    engine::Transform& t = model->transform();
    t.SetLocalPosition(glm::vec3(0));
    t.SetLocalEulerAngles(glm::vec3(0));
    t.SetLocalScale(glm::vec3(1));
    ShowLabelInWindow(*model);
    Util::SetLayerRecursively(*model, engine::Canvas::kInterfaceLayer);
    return model;
}

void ShowcaseModel::Return(engine::GameObject& model, bool underPoolRoot) {
    ObjectPool::Instance().Recycle(model, underPoolRoot);
    // Inactive now: switching the parts on runs no hook until the pool hands the object out.
    SetPhysicsAndBehaviour(model, true);
    if (engine::TextMesh* label = LabelOf(model)) label->SetBatchGroup(Gyrell::Hero::kLabelBatchGroup);
    Util::SetLayerRecursively(model, static_cast<int>(LayerEnums::Default));
    model.transform().SetLocalScale(glm::vec3(1));
}
