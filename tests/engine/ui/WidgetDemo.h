/*
 * Builds the whole demo hierarchy in code from small helpers that wrap one another. Rect makes a
 * named, parented object with a size, Picture and Label put an image or a text on such an object,
 * and MakeButton combines the two with a button. Build calls them from the canvas downwards. Each
 * helper returns a reference to what it made, so the caller can go on to change the defaults set
 * inside. The object names form the paths by which the render tests look controls up, so renaming
 * one breaks those lookups.
 */
#pragma once

// Every widget of the toolkit on one canvas, with the game's atlas: a panel with a title, a
// row of buttons (one left pressed by the test, one disabled), a progress bar, a radial timer,
// the icons, a scrolling list and outlined and shadowed numbers. Objects are named so tests
// can find them.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <string>

namespace demo {

// Puts exactly one RectTransform on every object it makes, which is why Build can dereference
// GetComponent<RectTransform>() on the result without a check.
inline engine::GameObject& Rect(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                                glm::vec2 position, glm::vec2 size) {
    engine::GameObject& o = scene.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return o;
}

// The sprite is handed over as a pointer to what Sprites::Get returns, so images should be
// destroyed before the sprites are cleared.
inline engine::Image& Picture(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                              const std::string& sprite, glm::vec2 position, glm::vec2 size,
                              glm::vec4 color = {1, 1, 1, 1}) {
    auto& image = Rect(scene, parent, name, position, size).AddComponent<engine::Image>();
    image.SetSprite(&engine::Sprites::Get(sprite));
    image.SetColor(color);
    // A sprite with a border is drawn in slices, so its corners keep their shape at sizes other
    // than its own. A caller that wants another type has to set it after this call, as the timer
    // does.
    if (image.sprite()->border != glm::vec4(0)) image.SetType(engine::Image::Type::Sliced);
    return image;
}

inline engine::Text& Label(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                           const std::string& text, glm::vec2 position, glm::vec2 size, float fontSize,
                           glm::vec4 color = {1, 1, 1, 1}) {
    auto& label = Rect(scene, parent, name, position, size).AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    // Text takes no pointer hits, so a press on a caption reaches the button under it. The
    // captions cover the centres of their buttons, which is where the render test presses.
    label.SetRaycastTarget(false);
    return label;
}

inline engine::Button& MakeButton(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                                  const std::string& caption, glm::vec2 position, glm::vec4 color) {
    // Face and button share one object and the caption is its child, so they move together. The
    // caption's 260 by 110 box fits inside the 280 by 130 face, 4 units above its centre.
    engine::Image& face = Picture(scene, parent, name, "button", position, {280, 130}, color);
    auto& button = face.gameObject().AddComponent<engine::Button>();
    engine::ColorBlock colors;
    colors.fadeDuration = 0;  // looks switch at once, so one frame shows them
    button.SetColors(colors);
    Label(scene, face.gameObject(), "txt", caption, {0, 4}, {260, 110}, 54).SetOutline({0, 0, 0, 0.8f}, 3);
    return button;
}

// Builds the demo under a new canvas object "Demo" and returns the canvas.
inline engine::Canvas& Build(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateObject("Demo");
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    // Created before its siblings so that they draw over it.
    Picture(scene, root, "background", "white", {0, 0}, {2000, 4000}, {0.18f, 0.22f, 0.32f, 1});

    engine::Image& panel = Picture(scene, root, "panel", "panel", {0, 360}, {960, 1000}, {0.95f, 0.96f, 1, 1});
    engine::GameObject& p = panel.gameObject();
    Label(scene, p, "title", "Gyrell Widgets", {0, 420}, {900, 110}, 80, {0.15f, 0.18f, 0.3f, 1});

    // All three buttons get the same green, so a difference between their faces comes from their
    // state. At 280 wide and 300 apart they leave gaps of 20 and span -440 to 440, inside a panel
    // that reaches 480 to each side.
    MakeButton(scene, p, "btnNormal", "Play", {-300, 240}, {0.3f, 0.75f, 0.35f, 1});
    MakeButton(scene, p, "btnPressed", "Play", {0, 240}, {0.3f, 0.75f, 0.35f, 1});
    MakeButton(scene, p, "btnDisabled", "Off", {300, 240}, {0.3f, 0.75f, 0.35f, 1}).SetInteractable(false);

    // A progress bar: frame and fill.
    Picture(scene, p, "barBack", "bar", {0, 80}, {800, 70}, {0.25f, 0.28f, 0.4f, 1});
    // The frame spans -400 to 400. A fill 400 wide centred at -200 spans -400 to 0, which shows
    // the bar half full from the left. Another amount needs both the width and the centre changed.
    engine::Image& fill = Picture(scene, p, "barFill", "bar", {-200, 80}, {400, 70}, {1, 0.75f, 0.2f, 1});
    fill.SetType(engine::Image::Type::Sliced);

    // Icons, in a horizontal row.
    engine::GameObject& icons = Rect(scene, p, "icons", {0, -60}, {900, 110});
    // The group places the icons, so they are created at zero. Seven icons of 110 with six gaps of
    // 8 take 818 of the 900 units.
    auto& row = icons.AddComponent<engine::HorizontalLayoutGroup>();
    row.SetSpacing(8);
    row.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    for (const char* name : {"coin", "diamond", "ball", "boost", "profit", "auto_collect", "settings"})
        Picture(scene, icons, name, name, {0, 0}, {110, 110});
    engine::GameObject& icons2 = Rect(scene, p, "icons2", {0, -180}, {900, 110});
    auto& row2 = icons2.AddComponent<engine::HorizontalLayoutGroup>();
    row2.SetSpacing(8);
    row2.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    for (const char* name : {"sound_on", "sound_off", "vibration", "lock", "star", "close", "arrow_right"})
        Picture(scene, icons2, name, name, {0, 0}, {110, 110});

    // A radial timer and a free badge with its text.
    engine::Image& timer = Picture(scene, p, "timer", "circle", {-330, -340}, {160, 160}, {0.35f, 0.75f, 1, 1});
    // Replaces whatever type Picture chose, since the fill method and amount belong to the filled
    // type. An amount of 0.7 shows 252 of the 360 degrees.
    timer.SetType(engine::Image::Type::Filled);
    timer.SetFillMethod(engine::Image::FillMethod::Radial360);
    timer.SetFillAmount(0.7f);
    engine::Image& badge = Picture(scene, p, "badge", "free_badge", {0, -340}, {300, 110});
    Label(scene, badge.gameObject(), "txt", "FREE", {0, 2}, {280, 100}, 56).SetShadow({0, 0, 0, 0.5f}, {3, -3});

    // Numbers that stay readable over anything.
    Label(scene, p, "money", "12.5K", {320, -340}, {300, 120}, 72, {1, 0.9f, 0.3f, 1}).SetOutline({0.1f, 0.05f, 0, 1}, 4);

    // A scrolling list below the panel.
    engine::Image& view = Picture(scene, root, "list", "panel", {0, -520}, {900, 560}, {0.1f, 0.12f, 0.2f, 0.9f});
    // Clips the rows to the list's rectangle; the content is 1200 tall and the view only 560.
    view.gameObject().AddComponent<engine::RectMask2D>();
    auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    engine::GameObject& content = Rect(scene, view.gameObject(), "content", {0, -20}, {0, 1200});
    auto& crt = *content.GetComponent<engine::RectTransform>();
    // Anchored to both top corners of the view, the content follows its width, and the size delta
    // of 0 adds nothing to that. With the pivot at the top, the height of 1200 extends downwards.
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
    column.SetPadding({30, 30, 0, 0});
    column.SetSpacing(16);
    // The column sets the row widths, so the 100 passed for each row below is only a starting
    // value.
    column.childControlWidth = column.childForceExpandWidth = true;
    scroll.SetContent(&crt);
    const char* rows[] = {"Уровень 1", "Niveau 2", "Stufe 3", "Nivel 4", "Livello 5", "Level 6", "Level 7", "Level 8"};
    // The bound must match the number of entries in rows. Eight rows of 120 with seven gaps of 16
    // need 1072 units, which fit in the content's 1200.
    for (int i = 0; i < 8; ++i) {
        engine::Image& r = Picture(scene, content, "row" + std::to_string(i), "panel", {0, 0}, {100, 120},
                                   i % 2 ? glm::vec4(0.3f, 0.34f, 0.5f, 1) : glm::vec4(0.36f, 0.4f, 0.58f, 1));
        Picture(scene, r.gameObject(), "icon", "coin", {-330, 0}, {90, 90});
        // The icon covers -375 to -285 across the row and the text box starts at -260, so the two
        // stay 25 units apart. The text is then aligned left, in place of Label's centring, so
        // that all rows start at the same edge.
        engine::Text& t = Label(scene, r.gameObject(), "txt", rows[i], {40, 0}, {600, 110}, 56);
        t.SetAlignment(engine::TextAnchor::MiddleLeft);
    }
    return canvas;
}

} // namespace demo
