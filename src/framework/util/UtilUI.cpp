/*
 * Updates interface elements and wires pointer events, with most pointer arguments allowed to be
 * null so that callers need not check optional widgets. Colour helpers read the current colour and
 * replace only their part of it. Event helpers work on the trigger's own list of entries, and the
 * id returned on adding is what removal needs.
 */
#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/util/Util.h"

void Util::SetLabel(engine::Text& text, std::string value) { text.SetText(std::move(value)); }

void Util::SetText(engine::Text* text, float value) {
    if (text) text->SetText(Format("{0}", value));
}

void Util::SetText(engine::Text* text, const engine::DateTime& date) {
    if (text) text->SetText(Format("{0}-{1}-{2}", date.year, date.month, date.day));
}

void Util::SetAlpha(engine::Graphic* graphic, float a) {
    if (!graphic) return;
    glm::vec4 color = graphic->color();
    color.a = a;
    graphic->SetColor(color);
}

void Util::SetRGB(engine::Graphic* graphic, const glm::vec4& color) {
    if (!graphic) return;
    // Alpha comes from the graphic, not from the argument: (1, 0, 0, 1) on a graphic with alpha
    // 0.5 sets (1, 0, 0, 0.5).
    graphic->SetColor({color.r, color.g, color.b, graphic->color().a});
}

void Util::SetColor(engine::Text* txt, const glm::vec4& color) {
    if (txt) txt->SetColor(color);
}

void Util::SetSprite(engine::Button* btn, const engine::Sprite* sprite) {
    if (!btn) return;
    engine::Image* image = dynamic_cast<engine::Image*>(btn->targetGraphic());
    // The target graphic may be absent or of another kind, in which case the Image on the button's
    // own object is used; with neither, nothing changes.
    if (!image) image = btn->gameObject().GetComponent<engine::Image>();
    if (image) image->SetSprite(sprite);
}

std::uint32_t Util::AddListener(
    engine::EventTrigger* trigger, engine::EventTriggerType type, std::function<void(engine::PointerEventData&)> action) {
    if (!trigger) return 0;
    // Reuses the first entry of this event type and adds a new one only when there is none. The
    // action is moved only on a path that returns, so it is never used after the move.
    for (engine::EventTrigger::Entry& entry : trigger->triggers)
        if (entry.eventID == type) return entry.callback.AddListener(std::move(action));
    trigger->triggers.push_back({type, {}});
    return trigger->triggers.back().callback.AddListener(std::move(action));
}

void Util::RemoveListener(engine::EventTrigger* trigger, engine::EventTriggerType type,
                          std::uint32_t id) {
    if (!trigger) return;
    for (engine::EventTrigger::Entry& entry : trigger->triggers)
        if (entry.eventID == type) entry.callback.RemoveListener(id);
}

bool Util::IsPointerOverUIObject() {
    // Only the topmost hit counts: an interface object behind something on another layer gives
    // false.
    const engine::GameObject* hit = engine::EventSystem::Current().RaycastTop(engine::Input::pointerPosition());
    if (!hit) return false;
    const int layer = hit->layer();
    return layer == static_cast<int>(LayerEnums::UI) || layer == static_cast<int>(LayerEnums::SceneUI);
}
