/*
 * Builds a demo window entirely in code and wires its controls to small handlers. Template() pairs
 * the window's names with BuildDemo, which makes the node tree and adds the window component at
 * the end; InitCtrl then finds the controls by path and attaches the listeners. From there clicks,
 * long-press ticks and joystick moves change the counters, the bar, the list and the labels. A
 * separate hotkey component opens and closes the same window.
 */
#include "ui/dev/WidgetDemoWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/util/Format.h"
#include "ui/ListView.h"
#include "ui/SXButton.h"
#include "ui/VirtualJoystick.h"
#include "ui/WindowInfo.h"

#include <glm/vec4.hpp>
#include <string>

namespace {

// Builders of the template's pieces; positions are canvas units from the window's centre.
engine::GameObject& Node(engine::GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetParent(&parent.transform(), false);
    engine::RectTransform& rect = object.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(pos);
    return object;
}

// Returns the image so that callers can override what is set here: the bar's fill switches its
// type to Filled, and the joystick's pieces turn raycasts off.
engine::Image& Panel(engine::GameObject& object, const glm::vec4& color, const char* sprite = "panel") {
    engine::Image& image = object.AddComponent<engine::Image>();
    image.SetSprite(engine::Sprites::Find(sprite));
    image.SetType(engine::Image::Type::Sliced);
    image.SetColor(color);
    return image;
}

engine::Text& Label(engine::GameObject& object, const std::string& text, float size) {
    engine::Text& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetColor({1, 1, 1, 1});
    label.SetOutline({0, 0, 0, 0.8f}, 2);
    return label;
}

void ButtonNode(engine::GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size, const char* text,
                const glm::vec4& color) {
    engine::GameObject& object = Node(parent, name, pos, size);
    Panel(object, color);
    // The label is as large as the button and lies over it, so its raycasts are off to leave
    // pointer hits to the panel image beneath.
    Label(Node(object, "Label", {0, 0}, size), text, 56).SetRaycastTarget(false);
    object.AddComponent<SXButton>();
}

void BuildDemo(engine::GameObject& root) {
    SXArt::WindowInfo& info = root.AddComponent<SXArt::WindowInfo>();
    info.windowType = WindowType::Modal;
    info.openAnimType = OpenAnimType::Scale;
    info.closeAnimType = OpenAnimType::Scale;
    root.AddComponent<engine::RectTransform>().StretchToParent();

    Panel(Node(root, "mPanel", {0, 0}, {960, 1500}), {0.16f, 0.2f, 0.32f, 0.95f});
    Label(Node(root, "mTxtTitle", {0, 640}, {900, 120}), "Widgets", 80);
    ButtonNode(root, "mBtnPress", {-220, 420}, {380, 160}, "Press", {0.25f, 0.6f, 0.95f, 1});
    Label(Node(root, "mTxtCount", {220, 420}, {380, 160}), "0", 72);

    engine::GameObject& bar = Node(root, "mBar", {0, 250}, {800, 60});
    Panel(bar, {0.08f, 0.08f, 0.12f, 1});
    engine::Image& fill = Panel(Node(bar, "mBarFill", {0, 0}, {800, 60}), {0.3f, 0.85f, 0.4f, 1});
    // Replaces the Sliced type that Panel set, since the bar is drawn by fill amount. The start of
    // 0.25 matches the step in OnClickPress, so presses show 0.5, 0.75, 1 and then 0.25 again.
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill.SetFillAmount(0.25f);

    engine::GameObject& list = Node(root, "mList", {0, -150}, {800, 600});
    Panel(list, {0.1f, 0.12f, 0.2f, 1});
    list.AddComponent<engine::RectMask2D>();
    list.AddComponent<engine::ScrollRect>();
    engine::GameObject& content = Node(list, "content", {0, 0}, {800, 0});
    engine::RectTransform& contentRect = *engine::RectOf(content.transform());
    // Anchors along the list's top edge and a pivot at the top make the content grow downwards as
    // rows come in. With stretched anchors the size delta is added to the parent's width, so the
    // 800 given to Node is reset to 0 below.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    content.AddComponent<engine::VerticalLayoutGroup>();
    ListView& view = list.AddComponent<ListView>();
    view.SetSpacing(10);
    view.SetPadding({10, 10, 10, 10});

    ButtonNode(root, "mBtnAddRow", {-220, -540}, {380, 120}, "Add", {0.3f, 0.7f, 0.4f, 1});
    ButtonNode(root, "mBtnSort", {220, -540}, {380, 120}, "Sort", {0.7f, 0.5f, 0.2f, 1});

    engine::GameObject& stick = Node(root, "mJoystick", {-200, -660}, {400, 100});
    // Neither piece takes raycasts, so a touch on them goes to the stick's own panel, which is
    // added after the loop and almost transparent at 0.05 alpha.
    for (const char* part : {"Bg", "Handle"}) {
        engine::GameObject& piece = Node(stick, part, {0, 0}, {100, 100});
        Panel(piece, {1, 1, 1, 1}, "ball").SetRaycastTarget(false);
        piece.AddComponent<engine::CanvasGroup>();
    }
    Panel(stick, {1, 1, 1, 0.05f});
    stick.AddComponent<VirtualJoystick>()._joyMoveRadius = 40;
    Label(Node(root, "mTxtDir", {220, -660}, {380, 100}), "0, 0", 48);
    ButtonNode(root, "mBtnClose", {400, 680}, {120, 120}, "X", {0.85f, 0.3f, 0.3f, 1});

    // The window component last: its control lookup runs when it is added.
    root.AddComponent<WidgetDemoWindow>();
}

} // namespace

const engine::ObjectTemplate& WidgetDemoWindow::Template() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // while the program runs.
    static const engine::ObjectTemplate demo{"Gyrell/UI/Win_WidgetDemoWindow", "Win_WidgetDemoWindow", BuildDemo};
    return demo;
}

// The paths must match the node names in BuildDemo, so a rename has to be made in both places. The
// bar's fill sits one level down, hence the path through mBar.
void WidgetDemoWindow::InitCtrl() {
    mTxtTitle = &Ctrl<engine::Text>("mTxtTitle");
    mBtnPress = &Ctrl<SXButton>("mBtnPress");
    mTxtCount = &Ctrl<engine::Text>("mTxtCount");
    mBarFill = &Ctrl<engine::Image>("mBar/mBarFill");
    mList = &Ctrl<ListView>("mList");
    mBtnAddRow = &Ctrl<SXButton>("mBtnAddRow");
    mBtnSort = &Ctrl<SXButton>("mBtnSort");
    mJoystick = &Ctrl<VirtualJoystick>("mJoystick");
    mTxtDir = &Ctrl<engine::Text>("mTxtDir");
    mBtnClose = &Ctrl<SXButton>("mBtnClose");

    mBtnPress->onClick().AddListener([this] { OnClickPress(); });
    // A held button counts as repeated presses: each tick raises mLongTicks and also goes through
    // OnClickPress, moving the count and the bar.
    mBtnPress->onLongPressTick().AddListener([this] {
        ++mLongTicks;
        OnClickPress();
    });
    mBtnAddRow->onClick().AddListener([this] { OnClickAddRow(); });
    mBtnSort->onClick().AddListener([this] { OnClickSort(); });
    mBtnClose->onClick().AddListener([this] { CloseWindow(); });
    // Both move events share this, so small and large moves read alike: (0.5, -1) shows as "0.50,
    // -1.00". The stop event puts back the text the label was built with.
    auto showDir = [this](glm::vec2 dir) { mTxtDir->SetText(Format("{0:F2}, {1:F2}", dir.x, dir.y)); };
    mJoystick->OnMoving.AddListener(showDir);
    mJoystick->OnSmallMoving.AddListener(showDir);
    mJoystick->OnMoveStop.AddListener([this] { mTxtDir->SetText("0, 0"); });
    // Starts the list with row100, row99 and row98.
    for (int i = 0; i < 3; ++i) OnClickAddRow();
}

// Rewrites the label from mPresses on the way to opening, so it also picks up a change made to the
// public field from outside.
void WidgetDemoWindow::OnPreOpen() { ShowCount(); }

void WidgetDemoWindow::OnClickPress() {
    ++mPresses;
    const float fill = mBarFill->fillAmount() + 0.25f;
    // The margin keeps a full bar from wrapping early: 0.75 + 0.25 = 1 stays, while the next press
    // gives 1.25 and falls back to 0.25.
    mBarFill->SetFillAmount(fill > 1.0001f ? 0.25f : fill);
    ShowCount();
}

void WidgetDemoWindow::ShowCount() { mTxtCount->SetText(std::to_string(mPresses)); }

void WidgetDemoWindow::OnClickAddRow() {
    // Rows count down, so sorting visibly changes their order.
    const int number = 100 - mNextRow++;
    engine::GameObject& row = engine::GameObject::Create("row" + std::to_string(number));
    // The row is created outside the window's tree, so it is given the window's layer by hand.
    row.SetLayer(gameObject().layer());
    row.AddComponent<engine::RectTransform>().SetSizeDelta({780, 90});
    Panel(row, {0.22f, 0.26f, 0.4f, 1});
    engine::GameObject& text = engine::GameObject::Create("Label");
    text.transform().SetParent(&row.transform(), false);
    text.AddComponent<engine::RectTransform>().SetSizeDelta({780, 90});
    Label(text, "Row " + std::to_string(number), 48).SetRaycastTarget(false);
    mList->AddItem(row);
}

void WidgetDemoWindow::OnClickSort() {
    // Names compare as text, not as numbers: row100, row99, row98 becomes row100, row98, row99,
    // because '1' sorts before '9'.
    mList->Sort([](const engine::GameObject& a, const engine::GameObject& b) { return a.name() < b.name(); });
}

void WidgetDemoHotkey::Update() {
    // Key down is reported for the press and not for the hold, so keeping F2 down toggles once.
    if (!engine::Input::GetKeyDown("f2")) return;
    WidgetDemoWindow* demo = WidgetDemoWindow::Instance();
    if (!demo) return;
    if (demo->hasOpen) demo->CloseWindow();
    else demo->OpenWindow();
}
