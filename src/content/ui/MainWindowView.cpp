/*
 * Builds the main window's widget tree in code and leaves pointers to its live parts in the
 * MergeMainArtWin component on the root. Each helper builds one repeated kind of control and
 * returns a small view of pointers, which BuildMainWindowView stores in that component. No press
 * handlers are attached here and texts hold placeholders; parts that depend on the state of the
 * game start inactive. Later siblings draw over earlier ones, so the order of the calls is part of
 * the layout.
 */
#include "content/ui/UiBuild.h"
#include "content/ui/WindowViews.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ArtViews.h"
#include "ui/LocalizeText.h"
#include "ui/ScriptLocalization.h"

#include <string>

namespace content::ui {

namespace {

using engine::GameObject;

// Anchors are fractions of the parent's size, x from the left and y from the bottom, so {0.5, 1}
// is the middle of the top edge. Offsets count from that point: negative y goes down from kTop,
// positive y goes up from kBottom.
constexpr glm::vec2 kTop{0.5f, 1};
constexpr glm::vec2 kBottom{0.5f, 0};
constexpr glm::vec2 kLeft{0, 0.5f};

// The label starts out showing the term itself, and LocalizeText gets the same term on the same
// object. Use a plain Label for numbers and other text that the window sets itself.
engine::Text& TermLabel(GameObject& parent, std::string_view name, std::string_view term, glm::vec2 position,
                        glm::vec2 size, float fontSize) {
    GameObject& object = Node(parent, name, position, size);
    engine::Text& text = Label(object, std::string(term), fontSize);
    object.AddComponent<LocalizeText>().SetTerm(std::string(term));
    return text;
}

// One upgrade button: title, optional sub-text, the price with its coin, and the free badge
// that replaces the price while the action is offered as a reward.
SXArt::FreeBtnArtView FreeButton(GameObject& root, std::string_view name, std::string_view term, float x,
                                 const glm::vec4& color, bool withSubDesc) {
    SXArt::FreeBtnArtView view;
    GameObject& holder = AnchoredNode(root, name, kBottom, {x, 36}, {244, 300});
    view.root = &holder;
    GameObject& main = FillNode(holder, "btnMain");
    view.btnMain = &ButtonOn(main, color, "button");
    TermLabel(main, "txtTitle", term, {0, 92}, {230, 70}, 52);
    // Only the income button asks for this line; for the other three, txtSubDesc stays as the view
    // type initialises it.
    if (withSubDesc) {
        GameObject& sub = Node(main, "txtSubDesc", {0, 34}, {230, 50});
        view.txtSubDesc = &Label(sub, "X1", 40);
    }
    GameObject& price = Node(main, "goPrice", {0, -64}, {230, 96});
    Panel(price, colors::kDim, "panel").SetRaycastTarget(false);
    GameObject& coin = Node(price, "imgCoin", {-80, 0}, {60, 60});
    Panel(coin, {1, 1, 1, 1}, "coin").SetRaycastTarget(false);
    GameObject& cost = Node(price, "txtCost", {26, 0}, {150, 80});
    view.txtCost = &Label(cost, "0", 50);
    // The badge covers the price: the action is free now.
    GameObject& badge = Node(main, "goADInfo", {0, -64}, {236, 104});
    // At 236 × 104 on the price's centre, the badge sticks out 3 units at the sides and 4 above
    // and below the 230 × 96 price panel, hiding it without switching it off. It must be created
    // after the price to draw on top.
    Panel(badge, {1, 1, 1, 1}, "free_badge").SetRaycastTarget(false);
    TermLabel(badge, "txtFree", ScriptLocalization::kFREE, {0, 12}, {220, 64}, 50);
    GameObject& adDesc = Node(badge, "txtAdDesc", {0, -32}, {220, 36});
    view.txtAdDesc = &Label(adDesc, "", 30);
    view.goADInfo = &badge;
    badge.SetActive(false);
    return view;
}

// The bar's parts share one centre line: the name 150 left of the middle, the time left 150 right
// of it.
SXArt::TimeProgressArtView StatusBar(GameObject& root, std::string_view name, std::string_view term, float y,
                                     const glm::vec4& color) {
    SXArt::TimeProgressArtView view;
    GameObject& bar = AnchoredNode(root, name, kTop, {0, y}, {520, 64});
    view.root = &bar;
    Panel(bar, colors::kPanel, "panel").SetRaycastTarget(false);
    GameObject& fill = Node(bar, "imgProgress", {0, 0}, {508, 52});
    engine::Image& image = Panel(fill, color);
    // A filled image is cut off by its fill amount instead of being resized, so progress can
    // change without touching the 508 × 52 rectangle, which leaves a border of 6 inside the bar.
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Horizontal);
    image.SetRaycastTarget(false);
    view.imgProgress = &image;
    TermLabel(bar, "txtName", term, {-150, 0}, {200, 56}, 38);
    GameObject& left = Node(bar, "txtLeftTime", {150, 0}, {200, 56});
    view.txtLeftTime = &Label(left, "00:00", 38);
    // Hidden as a whole through view.root, so the fill, name and time appear and vanish together.
    bar.SetActive(false);
    return view;
}

// The holder carries both the button and the time below it, so switching view.root shows or hides
// the pair.
SXArt::TimeBtnArtView SideButton(GameObject& root, std::string_view name, std::string_view icon, float y,
                                 const glm::vec4& color) {
    SXArt::TimeBtnArtView view;
    GameObject& holder = AnchoredNode(root, name, kLeft, {24, y}, {140, 170});
    view.root = &holder;
    GameObject& main = Node(holder, "btnMain", {0, 16}, {136, 136});
    view.btnMain = &ButtonOn(main, color, "button");
    // Without an icon the button shows a turning model instead.
    if (!icon.empty()) Panel(Node(main, "imgIcon", {0, 0}, {96, 96}), {1, 1, 1, 1}, icon).SetRaycastTarget(false);
    GameObject& left = Node(holder, "txtLeftTime", {0, -66}, {140, 40});
    view.txtLeftTime = &Label(left, "", 32);
    holder.SetActive(false);
    return view;
}

} // namespace

void BuildMainWindowView(GameObject& root) {
    root.AddComponent<engine::RectTransform>().StretchToParent();
    auto& art = root.AddComponent<SXArt::MergeMainArtWin>();

    // The bottom panel first, so the buttons draw over it.
    GameObject& bottom = AnchoredNode(root, "rectBottom", kBottom, {0, 0}, {1080, 380});
    // Unlike the decorative panels, this one keeps its raycast target, so presses between the
    // upgrade buttons land on the panel.
    Panel(bottom, colors::kPanel, "panel");
    art.rectBottom = bottom.GetComponent<engine::RectTransform>();

    // The three bars are 64 high and 74 apart, which leaves gaps of 10. Each has a fixed slot, so
    // a bar does not move up when the one above it is hidden.
    art.mSpeedTopBuffView = StatusBar(root, "mSpeedTopBuffView", ScriptLocalization::kSpeed, -180, colors::kBlue);
    art.mProfitTopBuffView = StatusBar(root, "mProfitTopBuffView", ScriptLocalization::kPROFIT, -254, colors::kGreen);
    art.mSpecialTopBuffView =
        StatusBar(root, "mSpecialTopBuffView", ScriptLocalization::kSpecialHeroTitle, -328, colors::kPurple);

    GameObject& settings = AnchoredNode(root, "btnSttings", {0, 1}, {28, -28}, {124, 124});
    art.btnSttings = &ButtonOn(settings, colors::kPanelLight, "button");
    Panel(Node(settings, "imgIcon", {0, 0}, {84, 84}), {1, 1, 1, 1}, "settings").SetRaycastTarget(false);

    GameObject& balls = AnchoredNode(root, "btnBalls", {1, 1}, {-28, -28}, {124, 124});
    art.btnBalls = &ButtonOn(balls, colors::kPanelLight, "button");
    Panel(Node(balls, "imgIcon", {0, 0}, {84, 84}), {1, 1, 1, 1}, "ball").SetRaycastTarget(false);

    // The flying rewards' side buttons: hidden until the flying-reward manager shows them.
    art.btnCoins = SideButton(root, "btnCoins", "coin", 330, colors::kOrange);
    // The side buttons step down by 180 from 330 to -390, and with holders 170 high they stay 10
    // apart.
    art.btnBoost = SideButton(root, "btnBoost", "boost", 150, colors::kBlue);
    // The add-ball button shows the highest level's ball turning on it, about 100 units round.
    art.btnAddHero = SideButton(root, "btnAddHero", {}, -30, colors::kPurple);
    // Hung on the button's own object, which SideButton has to create first, so the model hides
    // with the button.
    art.mContainerOfHeroModel = &ModelNode(art.btnAddHero.btnMain->gameObject(), "mContainerOfHeroModel", 150);
    art.btnProfit = SideButton(root, "btnProfit", "profit", -210, colors::kGreen);
    art.btnSpecialHero = SideButton(root, "btnSpecialHero", "ball", -390, colors::kRed);
    // Here the holder itself serves as the model container, so a model put there becomes a sibling
    // of btnMain and the time text, not a child of the button.
    art.mContainerOfSpecialHeroModel = &art.btnSpecialHero.root->transform();

    // The arrows and the unlock button share the height 420, which clears the 380-high bottom
    // panel by 40.
    GameObject& pre = AnchoredNode(root, "btnPre", {0, 0}, {24, 420}, {116, 116});
    art.btnPre = &ButtonOn(pre, colors::kPanelLight, "button");
    Panel(Node(pre, "imgArrow", {0, 0}, {80, 80}), {1, 1, 1, 1}, "arrow_left").SetRaycastTarget(false);
    GameObject& next = AnchoredNode(root, "btnNext", {1, 0}, {-24, 420}, {116, 116});
    art.btnNext = &ButtonOn(next, colors::kPanelLight, "button");
    Panel(Node(next, "imgArrow", {0, 0}, {80, 80}), {1, 1, 1, 1}, "arrow_right").SetRaycastTarget(false);
    // A child of the next button, pushed 6 units out past its top right corner, so the dot goes
    // wherever the button goes and hides with it.
    GameObject& red = AnchoredNode(next, "NextRedPoint", {1, 1}, {6, 6}, {40, 40});
    Panel(red, colors::kRed, "circle").SetRaycastTarget(false);
    art.NextRedPoint = &red;
    red.SetActive(false);

    GameObject& unlock = AnchoredNode(root, "mBtnUnlock", kBottom, {0, 420}, {420, 116});
    art.mBtnUnlock = &ButtonOn(unlock, colors::kOrange, "button");
    TermLabel(unlock, "txtTitle", ScriptLocalization::kUNLOCK, {0, 24}, {400, 56}, 44);
    art.mTxtUnlockCost = &Label(Node(unlock, "mTxtUnlockCost", {0, -28}, {400, 50}), "0", 40);

    // Four buttons 244 wide at steps of 270 leave gaps of 26. The outer edges lie at 405 + 122 =
    // 527, just inside the half width 540 of the bottom panel.
    art.mFreeIncome = FreeButton(root, "mFreeIncome", ScriptLocalization::kINCOME, -405, colors::kGreen, true);
    art.mFreeLayout = FreeButton(root, "mFreeLayout", ScriptLocalization::kSIZE, -135, colors::kBlue, false);
    art.mFreeRunner = FreeButton(root, "mFreeRunner", ScriptLocalization::kBALL, 135, colors::kOrange, false);
    art.mFreeMerge = FreeButton(root, "mFreeMerge", ScriptLocalization::kMERGE, 405, colors::kPurple, false);
}

} // namespace content::ui
