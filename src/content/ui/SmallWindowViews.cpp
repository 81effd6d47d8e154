/*
 * Builds the widget trees of the smaller windows, and the flying icon template, in code. A
 * window's builder stretches the root over its parent, creates the nodes and, except for the
 * loading window, stores pointers to the parts that change in an art component on the root. Modal
 * windows mostly start with ModalPanel, which lays the backdrop and titled panel that later
 * siblings draw over, so it has to run before any other node is made. Buttons get no press
 * handlers here, and many texts are placeholders.
 */
#include "content/ui/UiBuild.h"
#include "content/ui/WindowViews.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ArtViews.h"
#include "ui/LocalizeText.h"
#include "ui/ScriptLocalization.h"

#include <array>
#include <string>
#include <utility>

namespace content::ui {

namespace {

using engine::GameObject;

// A twin of the helper in MainWindowView.cpp; the unnamed namespaces keep the two apart when
// linking, so a change to one does not reach the other. The text is returned so that a caller can
// restyle it, as the settings window does with its alignment.
engine::Text& TermLabel(GameObject& parent, std::string_view name, std::string_view term, glm::vec2 position,
                        glm::vec2 size, float fontSize) {
    GameObject& object = Node(parent, name, position, size);
    engine::Text& text = Label(object, std::string(term), fontSize);
    object.AddComponent<LocalizeText>().SetTerm(std::string(term));
    return text;
}

// A dimmed backdrop that takes every press behind a modal window, and the window's panel.
GameObject& ModalPanel(GameObject& root, std::string_view title, glm::vec2 size) {
    // Callers must not add a RectTransform of their own, since the root gets it here.
    root.AddComponent<engine::RectTransform>().StretchToParent();
    // Far larger than the screen: while the window pops up from a point, its backdrop already
    // covers the scene.
    Panel(Node(root, "imgMask", {0, 0}, {5400, 9600}), colors::kDim);
    // The panel is centred on the root, so a position means the same on either. The callers rely
    // on that: they ignore the returned panel and put their controls straight on the root.
    GameObject& panel = Node(root, "imgPanel", {0, 0}, size);
    Panel(panel, colors::kPanel, "panel");
    GameObject& head = AnchoredNode(panel, "imgTitleBar", {0.5f, 1}, {0, 0}, {size.x, 130});
    Panel(head, colors::kPanelLight, "panel").SetRaycastTarget(false);
    // The 200 taken off keeps the title clear of the close button. For a panel 860 wide the title
    // ends at 330 from the middle, and the button starts at 390 - 55 = 335.
    TermLabel(head, "txtTitle", title, {0, 0}, {size.x - 200, 100}, 64);
    return panel;
}

// `root` must be centred where the panel is, because the corner is worked out from the panel's
// size alone. Call it after the panel exists, or the panel covers the button.
engine::Button& CloseButton(GameObject& root, glm::vec2 panelSize, std::string_view name = "mBtnClose") {
    // For a panel of 860 × 760 the centre lands at {390, 340}; with half a button of 55 it sticks
    // out 15 units past the panel's top and right edges.
    GameObject& close = Node(root, name, {panelSize.x / 2 - 40, panelSize.y / 2 - 40}, {110, 110});
    engine::Button& button = ButtonOn(close, colors::kRed, "button");
    Panel(Node(close, "imgIcon", {0, 0}, {70, 70}), {1, 1, 1, 1}, "close").SetRaycastTarget(false);
    return button;
}

// A switch: the button with its symbol and an "on" and an "off" picture child, drawn as a
// sliding toggle so it needs no words in any language.
engine::Button& Switch(GameObject& root, std::string_view name, float y, GameObject*& on, GameObject*& off,
                       std::string_view icon) {
    // The whole row is the button, so a press on the symbol or on either picture works the switch;
    // these have their raycast targets off for that reason.
    GameObject& row = Node(root, name, {0, y}, {700, 150});
    engine::Button& button = ButtonOn(row, colors::kPanelLight, "button");
    Panel(Node(row, "imgIcon", {-220, 0}, {110, 110}), {1, 1, 1, 1}, icon).SetRaycastTarget(false);
    // substr(4) drops the leading "mBtn", so "mBtnSound" gives "mImgSoundOn" and "mImgSoundOff". A
    // name without that prefix yields odd node names, and one shorter than four characters makes
    // substr throw.
    GameObject& onPic = Node(row, std::string("mImg") + std::string(name.substr(4)) + "On", {130, 0}, {300, 100});
    Panel(onPic, colors::kGreen, "panel").SetRaycastTarget(false);
    Panel(Node(onPic, "imgKnob", {90, 0}, {84, 84}), {1, 1, 1, 1}, "circle").SetRaycastTarget(false);
    // Same place and size as the "on" picture, with the knob at the other end. Both are left
    // active, and this one, created later, hides the other until one of them is switched off.
    GameObject& offPic = Node(row, std::string("mImg") + std::string(name.substr(4)) + "Off", {130, 0}, {300, 100});
    Panel(offPic, {0.40f, 0.40f, 0.46f, 1}, "panel").SetRaycastTarget(false);
    Panel(Node(offPic, "imgKnob", {-90, 0}, {84, 84}), {0.78f, 0.78f, 0.82f, 1}, "circle").SetRaycastTarget(false);
    // The pointers go straight into the caller's view fields through the reference parameters,
    // while the button is the return value.
    on = &onPic;
    off = &offPic;
    return button;
}

} // namespace

// Two counters along the top edge, with no backdrop and every panel and icon closed to raycasts,
// so they do not take presses meant for what lies beneath.
void BuildCoinWindowView(GameObject& root) {
    root.AddComponent<engine::RectTransform>().StretchToParent();
    auto& art = root.AddComponent<SXArt::CoinArtWin>();
    GameObject& coin = AnchoredNode(root, "mGoCoin", {0.5f, 1}, {0, -36}, {420, 110});
    Panel(coin, colors::kPanel, "panel").SetRaycastTarget(false);
    GameObject& coinIcon = Node(coin, "mImgCoin", {-150, 0}, {86, 86});
    art.mImgCoin = &Panel(coinIcon, {1, 1, 1, 1}, "coin");
    art.mImgCoin->SetRaycastTarget(false);
    art.mTxtCoin = &Label(Node(coin, "mTxtCoin", {40, 0}, {300, 96}), "0", 66);
    art.mGoCoin = &coin;
    GameObject& diamond = AnchoredNode(root, "mGoDiamond", {1, 1}, {-170, -36}, {300, 110});
    Panel(diamond, colors::kPanel, "panel").SetRaycastTarget(false);
    GameObject& diamondIcon = Node(diamond, "mImgDiamond", {-100, 0}, {80, 80});
    art.mImgDiamond = &Panel(diamondIcon, {1, 1, 1, 1}, "diamond");
    art.mImgDiamond->SetRaycastTarget(false);
    art.mTxtDiamond = &Label(Node(diamond, "mTxtDiamond", {36, 0}, {200, 90}), "0", 56);
    art.mGoDiamond = &diamond;
    // The diamond counter is fully built but hidden, so showing it takes no more than activating
    // mGoDiamond.
    diamond.SetActive(false);
}

// Has no art component: nothing here is handed out for later changes, and the bar is a plain panel
// without a fill.
void BuildLoadingWindowView(GameObject& root) {
    root.AddComponent<engine::RectTransform>().StretchToParent();
    Panel(FillNode(root, "imgBg"), {0.10f, 0.12f, 0.22f, 1});
    TermLabel(root, "txtName", ScriptLocalization::kApp_Name, {0, 200}, {1000, 200}, 140);
    GameObject& bar = Node(root, "imgBar", {0, -300}, {700, 40});
    Panel(bar, colors::kPanelLight, "panel");
}

// Panel, text and button are three siblings at {0, 200}, made in drawing order. Moving the tip
// means moving all three.
void BuildMsgTipWindowView(GameObject& root) {
    root.AddComponent<engine::RectTransform>().StretchToParent();
    auto& art = root.AddComponent<SXArt::MsgTipArtWin>();
    GameObject& panel = Node(root, "imgPanel", {0, 200}, {900, 150});
    Panel(panel, {0, 0, 0, 0.75f}, "panel").SetRaycastTarget(false);
    engine::Text& title = Label(Node(root, "txtTitle", {0, 200}, {860, 130}), "", 54);
    // The message is set at run time and may be longer than one line of 860 units.
    title.SetWrap(true);
    art.txtTitle = &title;
    // The whole tip is its close button.
    GameObject& close = Node(root, "btnClose", {0, 200}, {900, 150});
    // The button is put together by hand because its graphic is fully transparent. The image is
    // still needed: it gives the button an area that can be hit, the same 900 × 150 as the visible
    // panel.
    art.btnClose = &close.AddComponent<engine::Button>();
    Panel(close, {0, 0, 0, 0});
    // Must follow the Panel call, which adds the Image fetched here.
    art.btnClose->SetTargetGraphic(close.GetComponent<engine::Image>());
}

void BuildSettingsWindowView(GameObject& root) {
    constexpr glm::vec2 kSize{860, 760};
    ModalPanel(root, ScriptLocalization::kSettings, kSize);
    auto& art = root.AddComponent<SXArt::SettingsArtWin>();
    art.mBtnSound = &Switch(root, "mBtnSound", 120, art.mImgSoundOn, art.mImgSoundOff, "sound_on");
    art.mBtnMusic = &Switch(root, "mBtnMusic", 120, art.mImgMusicOn, art.mImgMusicOff, "sound_on");
    art.mBtnVibration = &Switch(root, "mBtnVibration", -60, art.mImgVibrationOn, art.mImgVibrationOff, "vibration");
    GameObject& lang = Node(root, "mBtnLanguage", {0, -240}, {700, 150});
    art.mBtnLanguage = &ButtonOn(lang, colors::kBlue, "button");
    // The caption is aligned to the left of its box, which spans -320 to 60, so the language name
    // centred at 190 keeps its own space whatever the caption's length.
    TermLabel(lang, "txtName", ScriptLocalization::kLanguage, {-130, 0}, {380, 90}, 50)
        .SetAlignment(engine::TextAnchor::MiddleLeft);
    // A plain label without a term, so its text is whatever the window sets.
    art.mTxtLanguage = &Label(Node(lang, "mTxtLanguage", {190, 0}, {300, 90}), "", 48);
    art.mBtnClose = &CloseButton(root, kSize);
}

void BuildLanguagesWindowView(GameObject& root) {
    constexpr glm::vec2 kSize{860, 1240};
    ModalPanel(root, ScriptLocalization::kLanguages, kSize);
    auto& art = root.AddComponent<SXArt::LanguagesArtWin>();
    GameObject& container = Node(root, "mBtnContainer", {0, -60}, {700, 1000});
    art.mBtnContainer = &container.transform();
    // More buttons than languages: the window shows as many as the term table offers.
    constexpr int kButtons = 8;
    // Buttons 112 high at steps of 128 leave gaps of 16. The last one sits at 420 - 896 = -476,
    // and with the container at -60 its lower edge is at -592, still inside the panel's -620. A
    // ninth would fall outside.
    for (int i = 0; i < kButtons; ++i) {
        GameObject& button = Node(container, "btnLang" + std::to_string(i), {0, 420 - 128.0f * static_cast<float>(i)},
                                  {640, 112});
        // The buttons are not stored one by one: the window gets at them through mBtnContainer, so
        // their order as children matters, and each label is a child named "txtName".
        ButtonOn(button, colors::kPanelLight, "button");
        Label(Node(button, "txtName", {0, 0}, {600, 96}), "", 52);
    }
    art.mBtnClose = &CloseButton(root, kSize);
}

void BuildNewWorldWindowView(GameObject& root) {
    // No backdrop: the world arrows of the main window stay within reach.
    root.AddComponent<engine::RectTransform>().StretchToParent();
    // Uses no ModalPanel and so has neither a title bar nor a close button of its own.
    auto& art = root.AddComponent<SXArt::NewWorldArtWin>();
    GameObject& panel = Node(root, "imgPanel", {0, 60}, {760, 520});
    Panel(panel, colors::kPanel, "panel");
    Panel(Node(panel, "imgLock", {0, 150}, {150, 150}), {1, 1, 1, 1}, "lock").SetRaycastTarget(false);
    TermLabel(panel, "txtTitle", ScriptLocalization::kENTER_NEXT_WORLD, {0, 20}, {720, 90}, 56);
    // A child of the root, not of the panel, so its position counts from the root's centre. The
    // panel spans -200 to 320 there and the button -175 to -25, which leaves 25 below it. Moving
    // the panel does not move the button.
    GameObject& enter = Node(root, "mBtnEnter", {0, -100}, {520, 150});
    art.mBtnEnter = &ButtonOn(enter, colors::kGreen, "button");
    TermLabel(enter, "txtUnlock", ScriptLocalization::kUNLOCK, {0, 34}, {480, 64}, 50);
    Panel(Node(enter, "imgCoin", {-90, -32}, {56, 56}), {1, 1, 1, 1}, "coin").SetRaycastTarget(false);
    art.mTextCost = &Label(Node(enter, "mTextCost", {40, -32}, {200, 60}), "0", 48);
}

// Offers two ways to claim, each a button with its multiplier written on it, besides the plain
// close button.
void BuildOfflineWindowView(GameObject& root) {
    constexpr glm::vec2 kSize{860, 820};
    ModalPanel(root, ScriptLocalization::kOfflineTitle, kSize);
    auto& art = root.AddComponent<SXArt::OfflineArtWin>();
    Panel(Node(root, "imgCoin", {0, 140}, {180, 180}), {1, 1, 1, 1}, "coin").SetRaycastTarget(false);
    art.txtCount = &Label(Node(root, "txtCount", {0, -10}, {700, 110}), "0", 96);
    art.txtCount->SetColor(colors::kGold);
    GameObject& ad = Node(root, "btnAD", {0, -170}, {560, 150});
    art.btnAD = &ButtonOn(ad, colors::kGreen, "button");
    TermLabel(ad, "txtClaim", ScriptLocalization::kClaim, {-50, 0}, {380, 100}, 64);
    // The "x2" here and the "x3" below are fixed texts that the view keeps no pointer to. If the
    // multipliers change, these literals have to change with them.
    Label(Node(ad, "txtMul", {180, 0}, {120, 90}), "x2", 60).SetColor(colors::kGold);
    GameObject& diamond = Node(root, "btnDiamond", {0, -320}, {560, 120});
    art.btnDiamond = &ButtonOn(diamond, colors::kBlue, "button");
    Panel(Node(diamond, "imgDiamond", {-150, 0}, {80, 80}), {1, 1, 1, 1}, "diamond").SetRaycastTarget(false);
    art.txtCost = &Label(Node(diamond, "txtCost", {-40, 0}, {140, 90}), "50", 54);
    Label(Node(diamond, "txtMul", {170, 0}, {120, 90}), "x3", 56);
    // Repeats the geometry of CloseButton, so a change to the corner button there has to be made
    // here too.
    GameObject& close = Node(root, "btnClose", {kSize.x / 2 - 40, kSize.y / 2 - 40}, {110, 110});
    art.btnClose = &ButtonOn(close, colors::kRed, "button");
    Panel(Node(close, "imgIcon", {0, 0}, {70, 70}), {1, 1, 1, 1}, "close").SetRaycastTarget(false);
}

// No close button is made, so yes and no are the only buttons, and the backdrop takes the presses
// beside them.
void BuildRateWindowView(GameObject& root) {
    constexpr glm::vec2 kSize{860, 700};
    ModalPanel(root, ScriptLocalization::kApp_Name, kSize);
    auto& art = root.AddComponent<SXArt::RateArtWin>();
    // Five stars at -240, -120, 0, 120 and 240, each 110 wide, so they stay 10 apart. They are
    // decoration: no pointer is kept and presses do not register on them.
    for (int i = 0; i < 5; ++i)
        Panel(Node(root, "imgStar" + std::to_string(i), {-240.0f + 120.0f * static_cast<float>(i), 150}, {110, 110}),
              colors::kGold, "star")
            .SetRaycastTarget(false);
    TermLabel(root, "txtQuestion", ScriptLocalization::kDo_you_like_this_game, {0, 10}, {760, 100}, 56);
    GameObject& yes = Node(root, "btnYes", {-190, -190}, {330, 140});
    art.btnYes = &ButtonOn(yes, colors::kGreen, "button");
    TermLabel(yes, "txtYes", ScriptLocalization::kYes, {0, 0}, {300, 100}, 60);
    GameObject& no = Node(root, "btnNo", {190, -190}, {330, 140});
    art.btnNo = &ButtonOn(no, {0.45f, 0.45f, 0.52f, 1}, "button");
    TermLabel(no, "txtNo", ScriptLocalization::kNo, {0, 0}, {300, 100}, 60);
}

// From top to bottom: the turning model, its price, the offer of one more and the OK button. The
// model gets its own frame node, so the container can turn without affecting its neighbours.
void BuildNewFloorWindowView(GameObject& root) {
    constexpr glm::vec2 kSize{860, 1000};
    ModalPanel(root, ScriptLocalization::kBALL, kSize);
    auto& art = root.AddComponent<SXArt::NewFloorArtWin>();
    GameObject& show = Node(root, "mModelShowView", {0, 180}, {320, 320});
    art.mModelShowView.mModelRotateContainer = &ModelNode(show, "mModelRotateContainer", 350);
    GameObject& price = Node(root, "goPrice", {0, -60}, {420, 100});
    Panel(Node(price, "imgCoin", {-150, 0}, {80, 80}), {1, 1, 1, 1}, "coin").SetRaycastTarget(false);
    art.mPrice = &Label(Node(price, "mPrice", {40, 0}, {300, 100}), "+0", 72);
    GameObject& more = Node(root, "btnMore", {0, -220}, {560, 140});
    art.btnMore = &ButtonOn(more, colors::kOrange, "button");
    TermLabel(more, "txtMore", ScriptLocalization::kDo_you_want_1_more, {0, 0}, {520, 100}, 46);
    GameObject& ok = Node(root, "btnOK", {0, -390}, {400, 130});
    art.btnOK = &ButtonOn(ok, colors::kGreen, "button");
    TermLabel(ok, "txtOK", ScriptLocalization::kO_K, {0, 0}, {360, 100}, 60);
}

// Lays no backdrop, so the windows below stay usable while the reward flies past. Everything
// visible hangs under one flyer node and moves with it.
void BuildFlyWrapperWindowView(GameObject& root) {
    root.AddComponent<engine::RectTransform>().StretchToParent();
    auto& art = root.AddComponent<SXArt::FlyWrapperArtWin>();
    // The moving part is a plain node: the window moves it over the canvas by its position.
    GameObject& flyer = root.scene().CreateObject("mFlyRewardTrans");
    // CreateObject is given only a name, so the flyer has to be hung under the root here to be
    // part of the window.
    flyer.transform().SetParent(&root.transform(), false);
    art.mFlyRewardTrans = &flyer.transform();
    Panel(Node(flyer, "imgGlow", {0, 0}, {280, 280}), {1, 1, 1, 0.45f}, "circle").SetRaycastTarget(false);
    GameObject& button = Node(flyer, "btnReward", {0, 0}, {210, 210});
    // The only part of the flyer meant to be pressed. The glow and the pictures drawn over it have
    // their raycast targets off, so a press on a picture still reaches this button.
    art.btnReward = &ButtonOn(button, {0.30f, 0.58f, 0.96f, 1}, "circle");
    // One picture per reward kind, named like the kind; a ball reward's ball turns over it.
    GameObject& kinds = Node(flyer, "rewardModelContainer", {0, 0}, {240, 240});
    art.rewardModelContainer = &kinds.transform();
    // Pairs of node name and sprite name. The first is what a picture can be looked up by under
    // rewardModelContainer, so renaming it breaks such a lookup, and a new kind needs a row here.
    const std::pair<std::string_view, std::string_view> pictures[] = {
        {"AddHero", "ball"}, {"AutoCollect", "auto_collect"}, {"Boost", "boost"},
        {"Coin", "coin"},    {"Profit", "profit"},            {"SpecialHero", "star"},
    };
    for (const auto& [kind, sprite] : pictures) {
        // A ball kind keeps its picture small in a corner, under its turning ball.
        const bool ball = kind == "AddHero" || kind == "SpecialHero";
        GameObject& picture = Node(kinds, kind, ball ? glm::vec2{70, 70} : glm::vec2{0, 0},
                                   ball ? glm::vec2{70, 70} : glm::vec2{140, 140});
        // All six pictures are left active and mostly share the centre, so only the one for the
        // current kind should stay on.
        Panel(picture, {1, 1, 1, 1}, sprite).SetRaycastTarget(false);
    }
    // Created after the pictures, so the balls draw in front of them. Each ball kind has its own
    // container.
    art.addHeroContainer = &ModelNode(flyer, "addHeroContainer", 150);
    art.specialHeroContainer = &ModelNode(flyer, "specialHeroContainer", 150);
}

// Lays its own backdrop and title bar instead of calling ModalPanel, because the title varies with
// the reward and has no fixed term, and because the controls have to be children of the panel.
void BuildFlyRewardWindowView(GameObject& root) {
    constexpr glm::vec2 kSize{860, 1000};
    root.AddComponent<engine::RectTransform>().StretchToParent();
    // A sibling of bg, not its parent, so the backdrop keeps its full size while the panel scales
    // up.
    Panel(Node(root, "imgMask", {0, 0}, {5400, 9600}), colors::kDim);
    auto& art = root.AddComponent<SXArt::FlyRewardArtWin>();
    // The panel pops up on its own as the window opens, so every control sits on it.
    GameObject& bg = Node(root, "bg", {0, 0}, kSize);
    Panel(bg, colors::kPanel, "panel");
    art.bg = &bg.transform();
    GameObject& head = AnchoredNode(bg, "imgTitleBar", {0.5f, 1}, {0, 0}, {kSize.x, 130});
    Panel(head, colors::kPanelLight, "panel").SetRaycastTarget(false);
    art.txtTitle = &Label(Node(head, "txtTitle", {0, 0}, {kSize.x - 200, 100}), "", 64);
    // The parent is bg here, not the root, so the button pops up with the panel. The node is
    // centred on itself, so the corner comes out the same.
    art.btnClose = &CloseButton(bg, kSize, "btnClose");
    GameObject& icon = Node(bg, "imgIcon", {0, 170}, {300, 300});
    // No sprite is named: the window picks one of those looked up at the end of this builder.
    art.imgIcon = &Panel(icon, {1, 1, 1, 1});
    art.imgIcon->SetRaycastTarget(false);
    // A ball reward turns here instead of the icon, about 180 units round.
    GameObject& model = Node(bg, "goModel", {0, 170}, {320, 320});
    art.mContainerOfHeroModel = &ModelNode(model, "mContainerOfHeroModel", 350);
    // The description and the reward text share the position {0, -80}. Both start empty, and
    // filling both at once would print one over the other.
    art.txtDesc = &Label(Node(bg, "txtDesc", {0, -80}, {780, 100}), "", 50);
    art.txtReward = &Label(Node(bg, "txtReward", {0, -80}, {600, 110}), "", 80);
    GameObject& claim = Node(bg, "btnSumit", {0, -330}, {460, 140});
    art.btnSumit = &ButtonOn(claim, colors::kGreen, "button");
    TermLabel(claim, "txtClaim", ScriptLocalization::kClaim, {0, 0}, {420, 100}, 60);
    // Looked up once while the window is built, not each time a reward is shown. The sprite names
    // match those in BuildFlyWrapperWindowView, so a reward keeps its picture from the flyer to
    // this window; change them in both places.
    art.Sprite_FLY_Coin = engine::Sprites::Find("coin");
    art.Sprite_FLY_AutoCollect = engine::Sprites::Find("auto_collect");
    art.Sprite_FLY_Boost = engine::Sprites::Find("boost");
    art.Sprite_FLY_AddRunner = engine::Sprites::Find("ball");
    art.Sprite_FLY_profit = engine::Sprites::Find("profit");
    art.Sprite_FLY_SpecialHero = engine::Sprites::Find("star");
}

namespace {

// One tile of the ball list, at list position `index` of a 4 × 4 grid.
SXArt::BallsInfoItemArtView BallTile(GameObject& parent, int index, std::string_view name) {
    SXArt::BallsInfoItemArtView view;
    // Column is index % 4 and row is index / 4, counted from the top left. Index 5 gives column 1,
    // row 1, so {-115, 150}. Tiles of 216 × 316 leave gaps of 14 both ways. Index 15 is the last
    // that fits the 1340-high list; index 16 would start a fifth row at -840, below it.
    const float x = -345 + 230 * static_cast<float>(index % 4);
    const float y = 480 - 330 * static_cast<float>(index / 4);
    GameObject& tile = Node(parent, name, {x, y}, {216, 316});
    Panel(tile, colors::kPanelLight, "panel").SetRaycastTarget(false);
    view.root = &tile;
    // A level reached shows its ball, numbered, about 80 units round.
    GameObject& unlock = Node(tile, "mUnlock", {0, 80}, {120, 120});
    view.mUnlock = &unlock;
    view.mModelContainer = &ModelNode(unlock, "mModelContainer", 150);
    // Placed over mUnlock, and both are left active here: whoever fills the tile has to switch one
    // of them off.
    GameObject& lock = Node(tile, "mLock", {0, 80}, {110, 110});
    Panel(lock, {1, 1, 1, 1}, "lock").SetRaycastTarget(false);
    view.mLock = &lock;
    Panel(Node(tile, "imgCoin", {-80, -10}, {40, 40}), {1, 1, 1, 1}, "coin").SetRaycastTarget(false);
    view.mPriceTxt = &Label(Node(tile, "mPriceTxt", {22, -10}, {150, 50}), "+0", 36);
    view.mCountTxt = &Label(Node(tile, "mCountTxt", {0, -60}, {190, 44}), "0", 36);
    GameObject& reward = Node(tile, "mBtnReward", {0, -120}, {190, 60});
    view.mBtnReward = &ButtonOn(reward, colors::kGreen, "button");
    // Covers most of the button's face, but as it takes no raycasts, a press on it still goes to
    // mBtnReward.
    GameObject& ad = Node(reward, "mAD", {0, 0}, {180, 56});
    Panel(ad, {1, 1, 1, 1}, "free_badge").SetRaycastTarget(false);
    TermLabel(ad, "txtGet", ScriptLocalization::kGET, {0, 0}, {170, 50}, 36);
    view.mAD = &ad;
    return view;
}

} // namespace

void BuildBallsInfoWindowView(GameObject& root) {
    constexpr glm::vec2 kSize{1000, 1560};
    ModalPanel(root, ScriptLocalization::kMy_Balls, kSize);
    auto& art = root.AddComponent<SXArt::BallsInfoArtWin>();
    GameObject& list = Node(root, "mList", {0, -70}, {960, 1340});
    // The first tile takes grid place 0. Only its root is kept; the other pointers of the view are
    // dropped, so its parts have to be found again from that node.
    art.mItem = BallTile(list, 0, "mItem").root;
    // Makes the further tiles on demand. Index 1 gives "mItem2" at the second grid place; index 0
    // would land on top of the first tile. The parent should be mList, whose centre the grid is
    // laid out around. Nothing is captured, so the function can be called long after this builder
    // has returned.
    art.mCopyItem = [](GameObject& parent, int index) {
        return BallTile(parent, index, "mItem" + std::to_string(index + 1));
    };
    // The same corner geometry as CloseButton, written out once more; keep the two in step.
    GameObject& close = Node(root, "mCloseBtn", {kSize.x / 2 - 40, kSize.y / 2 - 40}, {110, 110});
    art.mCloseBtn = &ButtonOn(close, colors::kRed, "button");
    Panel(Node(close, "imgIcon", {0, 0}, {70, 70}), {1, 1, 1, 1}, "close").SetRaycastTarget(false);
}

void BuildHeroSelectWindowView(GameObject& root) {
    constexpr glm::vec2 kSize{1000, 900};
    ModalPanel(root, ScriptLocalization::kBALL, kSize);
    auto& art = root.AddComponent<SXArt::HeroSelectArtWin>();
    // Indexed by the loop below, so it needs one term for each of the three places, in order from
    // left to right.
    const std::string_view looks[] = {ScriptLocalization::kNormal, ScriptLocalization::kRare, ScriptLocalization::kLegend};
    for (int i = 0; i < 3; ++i) {
        SXArt::ModelShowArtView view;
        GameObject& place = Node(root, "mModelShowView" + std::to_string(i), {-300.0f + 300.0f * static_cast<float>(i), 120},
                                 {270, 380});
        // Three stacked layers, largest first: gold 270 × 380, orange 250 × 360, then the face at
        // 236 × 346. The outer two show only as rims around the face: 17 units of gold, or 7 of
        // orange with 10 of gold outside it when both are on. Created in another order, they would
        // cover the face.
        GameObject& selected = FillNode(place, "mSelectedEffect");
        Panel(selected, colors::kGold, "panel").SetRaycastTarget(false);
        // `final` is an ordinary name here; C++ gives it a special meaning only in class and
        // virtual function declarations.
        GameObject& final = Node(place, "mFinalSelectEffect", {0, 0}, {250, 360});
        Panel(final, colors::kOrange, "panel").SetRaycastTarget(false);
        GameObject& face = Node(place, "mMainBtn", {0, 0}, {236, 346});
        view.mMainBtn = &ButtonOn(face, colors::kPanelLight, "button");
        GameObject& model = Node(face, "mModel", {0, 40}, {160, 160});
        view.mModelRotateContainer = &ModelNode(model, "mModelRotateContainer", 190);
        TermLabel(face, "txtLook", looks[i], {0, -110}, {220, 70}, 46);
        view.mSelectedEffect = &selected;
        view.mFinalSelectEffect = &final;
        selected.SetActive(false);
        final.SetActive(false);
        // Stored in loop order, so position i in the list matches node "mModelShowView" + i and
        // looks[i].
        art.mModelShowViews.push_back(view);
    }
    GameObject& again = Node(root, "bntAD", {-200, -260}, {340, 130});
    art.bntAD = &ButtonOn(again, colors::kOrange, "button");
    TermLabel(again, "txtAgain", ScriptLocalization::kPickAgain, {0, 0}, {310, 100}, 46);
    GameObject& ok = Node(root, "btnOK", {200, -260}, {340, 130});
    art.btnOK = &ButtonOn(ok, colors::kGreen, "button");
    TermLabel(ok, "txtOK", ScriptLocalization::kO_K, {0, 0}, {310, 100}, 56);
}

// The template is made on the first call and lives until the program ends, so the returned
// reference can be kept. The function inside it runs for each root it is given and builds the icon
// there.
const engine::ObjectTemplate& FxFlyTemplate() {
    static const engine::ObjectTemplate kTemplate{"Particle/FxFly", "FxFly", [](GameObject& root) {
                                                      auto& rect = root.AddComponent<engine::RectTransform>();
                                                      // The only size set here: the icon fills its parent,
                                                      // so it takes the 72 × 72 from the root.
                                                      rect.SetSizeDelta({72, 72});
                                                      GameObject& icon = FillNode(root, "imgIcon");
                                                      Panel(icon, {1, 1, 1, 1}, "coin").SetRaycastTarget(true);
                                                  }};
    return kTemplate;
}

} // namespace content::ui
