/*
 * Assembles interface controls in two steps: the node builders create a child object in the
 * parent's scene and attach it, then the graphic builders add components to an object that already
 * exists. AnchoredNode and FillNode start from Node and adjust the rectangle it made, while
 * ButtonOn starts from Panel, so a change to Node or Panel reaches them too. ModelNode stands
 * apart because it adds no RectTransform.
 */
#include "content/ui/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace content::ui {

engine::GameObject& Node(engine::GameObject& parent, std::string_view name, glm::vec2 position, glm::vec2 size) {
    engine::GameObject& object = parent.scene().CreateObject(std::string(name));
    object.transform().SetParent(&parent.transform(), false);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return object;
}

engine::GameObject& AnchoredNode(engine::GameObject& parent, std::string_view name, glm::vec2 anchor,
                                 glm::vec2 position, glm::vec2 size) {
    engine::GameObject& object = Node(parent, name, position, size);
    auto& rect = *object.GetComponent<engine::RectTransform>();
    // Node placed the rectangle before these anchors were set, so the position is applied again
    // once anchor and pivot are final. With anchor (1,1) and position (-20,-20), the upper-right
    // corner sits 20 units in from the parent's upper-right corner.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    return object;
}

engine::Transform& ModelNode(engine::GameObject& parent, std::string_view name, float unitsPerMetre) {
    engine::GameObject& node = parent.scene().CreateObject(std::string(name));
    node.SetLayer(engine::Canvas::kInterfaceLayer);
    node.transform().SetParent(&parent.transform(), false);
    node.transform().SetLocalScale(glm::vec3(unitsPerMetre));
    return node.transform();
}

engine::GameObject& FillNode(engine::GameObject& parent, std::string_view name) {
    engine::GameObject& object = Node(parent, name, {0, 0}, {0, 0});
    object.GetComponent<engine::RectTransform>()->StretchToParent();
    return object;
}

engine::Image& Panel(engine::GameObject& object, const glm::vec4& color, std::string_view sprite) {
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    // A picture the atlases lack leaves the plain colour: the layout reads the same either way.
    if (const engine::Sprite* picture = sprite.empty() ? nullptr : engine::Sprites::Find(sprite)) {
        image.SetSprite(picture);
        // One non-zero border component is enough to choose slicing; with no border the image
        // keeps the type it started with.
        if (picture->border != glm::vec4(0)) image.SetType(engine::Image::Type::Sliced);
    }
    return image;
}

engine::Text& Label(engine::GameObject& object, std::string text, float fontSize, engine::TextAnchor alignment) {
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetWrap(false);
    label.SetColor(colors::kText);
    // The width is computed once from the size given here: a font size of 50 gets an outline of 3.
    label.SetOutline(colors::kOutline, fontSize * 0.06f);
    // Texts never take the pointer from the button under them.
    label.SetRaycastTarget(false);
    return label;
}

engine::Button& ButtonOn(engine::GameObject& object, const glm::vec4& color, std::string_view sprite) {
    engine::Image& image = Panel(object, color, sprite);
    auto& button = object.AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    // Edits a copy of the block and writes it back, so the other state colours keep their values.
    engine::ColorBlock looks = button.colors();
    looks.disabledColor = {0.42f, 0.42f, 0.46f, 0.85f};
    button.SetColors(looks);
    return button;
}

} // namespace content::ui
