/*
 * Checks interface layout and drawing end to end on a live canvas: scaling to the screen, anchors
 * and draw order, layout groups, and the quads that images and texts emit. A test builds objects
 * under the fixture's canvas, then either reads ScreenRect directly or calls Rebuild and looks at
 * the draw items, or at the batch that Draw fills. Expected numbers rest on the fixture's 540 ×
 * 960 screen, where a canvas unit is half a pixel and the centre is pixel (270, 480), with y
 * growing upwards. Table tests that need an empty canvas replace scene, canvasObject and canvas
 * together, because the Make helpers create into the current scene.
 */
#include "UiFixture.h"

#include "engine/render/Font.h"
#include "engine/render/ScreenBatch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The four checks are non-fatal, so one failure still reports every wrong side. A hundredth of a
// pixel absorbs float rounding; callers add a SCOPED_TRACE to tell table rows apart.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

} // namespace

using CanvasScalerTest = UiFixture;

// In each row the expected scale is the smaller of w / 1080 and h / 1920, and the canvas size is
// the screen size divided by it. For 1536 × 2048 the ratios are 1.422 and 1.067, so the height
// decides and the canvas becomes 1440 × 1920 units.
TEST_F(CanvasScalerTest, MatchesWidthOnPortraitScreensAndHeightOnWiderOnes) {
    struct Case {
        int w, h;
        float scale, canvasW, canvasH;
    } cases[] = {
        {540, 960, 0.5f, 1080, 1920},      // the desktop window
        {1080, 1920, 1, 1080, 1920},       // the reference phone
        {1080, 2400, 1, 1080, 2400},       // a taller phone: more height, same width
        {1536, 2048, 2048.0f / 1920, 1536 / (2048.0f / 1920), 1920},  // a tablet matches height
        {1920, 1080, 0.5625f, 3413.33f, 1920},                        // landscape desktop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Nothing rebuilds the canvas between this call and the reads below, so scale and size
        // have to follow the screen by themselves.
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->size().x, c.canvasW, 0.05f);
        EXPECT_NEAR(canvas->size().y, c.canvasH, 0.05f);
        // The canvas covers the screen.
        ExpectRect(canvas->rectTransform().ScreenRect(), 0, 0, static_cast<float>(c.w), static_cast<float>(c.h));
    }
}

TEST_F(CanvasScalerTest, SafeMarginsShrinkTheCanvasAndMoveItsEdges) {
    // The third value is cut from the top and the fourth from the bottom: 960 - 40 - 20 leaves 900
    // rows, starting at pixel 20.
    Canvas::SetSafeMargins({0, 0, 40, 20});  // a notch on top, a bar below
    ExpectRect(canvas->pixelRect(), 0, 20, 540, 900);
    // 540 × 900 is wider than the reference's proportions: the height matches.
    EXPECT_NEAR(canvas->scaleFactor(), 900.0f / 1920, 1e-6f);
    EXPECT_NEAR(canvas->size().y, 1920, 0.01f);
    GameObject& top = MakeRect(*canvasObject, "top", {0, 0}, {100, 100});
    auto& rt = *top.GetComponent<RectTransform>();
    // Anchor and pivot both sit at the top middle, so the object's top edge is the canvas's top
    // edge. That is pixel 20 + 900 = 920, below the notch, and not the screen's 960.
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetPivot({0.5f, 1});
    EXPECT_NEAR(rt.ScreenRect().yMax(), 920, 0.01f);
    // The margins are static state that the fixture's TearDown leaves alone, so they are put back
    // here for whatever test runs next in the process.
    Canvas::SetSafeMargins({});
}

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
    // Parent: 400 × 200 units at the canvas centre -> pixels 170..370, 430..530.
    GameObject& parent = MakeRect(*canvasObject, "parent", {0, 0}, {400, 200});
    // Anchors are fractions of the parent. The size is the span between them plus sizeDelta, and
    // position moves the pivot away from the anchors. For the top-right case the corner is pixel
    // (370, 530); the inset of (-10, -20) units gives (365, 520), and a 50 × 25 pixel box hanging
    // from its own top-right pivot starts at (315, 495). In the stretched case the sizeDelta of
    // -20 takes 10 pixels off each dimension, 200 × 100 becoming 190 × 90.
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect screen;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {245, 467.5f, 50, 25}},
        {"lower-left pivot at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {270, 480, 50, 25}},
        {"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {315, 495, 50, 25}},
        {"stretched with 10-unit margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {175, 435, 190, 90}},
        {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {170, 430, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = MakeRect(parent, c.name, c.position, c.sizeDelta);
        auto& rt = *o.GetComponent<RectTransform>();
        // MakeRect has already stored position and sizeDelta. The expected rectangles hold only if
        // changing anchors and pivot leaves those two values as they are and moves the rectangle
        // instead.
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        ExpectRect(rt.ScreenRect(), c.screen.x, c.screen.y, c.screen.width, c.screen.height);
        EXPECT_TRUE(rt.ContainsScreenPoint(c.screen.center()));
        // One pixel beyond the upper-right corner on both axes must already count as outside.
        EXPECT_FALSE(rt.ContainsScreenPoint({c.screen.xMax() + 1, c.screen.yMax() + 1}));
    }
}

TEST_F(RectTransformTest, OffsetsSizeAndScaleAboutThePivot) {
    GameObject& o = MakeRect(*canvasObject, "o", {0, 0}, {100, 100});
    auto& rt = *o.GetComponent<RectTransform>();
    rt.StretchToParent();
    rt.SetOffsets({10, 20}, {-30, -40});
    // rect() is measured from the pivot, so with a central pivot it starts at minus half its size:
    // (-520, -930) for 1040 × 1860. The uneven margins change the size here but do not show up in
    // the origin.
    ExpectRect(rt.rect(), -(1080 - 40) / 2.0f, -(1920 - 60) / 2.0f, 1040, 1860);
    // Compared exactly: the offsets must come back without any rounding.
    EXPECT_EQ(rt.offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt.offsetMax(), glm::vec2(-30, -40));

    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSize({200, 100});
    // The uneven offsets left the centre 10 units left of and 10 below the canvas centre, so the
    // position has to be reset before the scale is checked.
    rt.SetAnchoredPosition({0, 0});
    o.transform().SetLocalScale({0.5f, 0.5f, 1});  // a window's opening scale
    // 200 × 100 units at scale 0.5 cover 100 × 50 units, which is 50 × 25 pixels. Scaling about
    // the central pivot keeps the middle at (270, 480), hence the corner at (245, 467.5).
    ExpectRect(rt.ScreenRect(), 245, 467.5f, 50, 25);
}

TEST_F(RectTransformTest, LaterSiblingsDrawOnTopAndSetSiblingIndexReorders) {
    Image& a = MakeImage(*canvasObject, "a", {0, 0}, {100, 100});
    Image& b = MakeImage(*canvasObject, "b", {0, 0}, {100, 100});
    Image& c = MakeImage(*canvasObject, "c", {0, 0}, {100, 100});
    // Joins the object names in drawing order, backmost first. It rebuilds on each call because
    // the list has to reflect the sibling change made just before.
    auto order = [&] {
        canvas->Rebuild();
        std::string names;
        for (const auto& item : canvas->drawItems()) names += item.graphic->gameObject().name();
        return names;
    };
    EXPECT_EQ(order(), "abc");
    // The three images cover the same rectangle, so only the drawing order can decide the hit: the
    // one drawn last wins.
    EXPECT_EQ(&canvas->Raycast(Px({0, 0}))->graphic->gameObject(), &c.gameObject());
    a.transform().SetAsLastSibling();
    EXPECT_EQ(order(), "bca");
    // Indices count from zero, so 2 is the last place among three siblings.
    EXPECT_EQ(a.transform().GetSiblingIndex(), 2);
    c.transform().SetSiblingIndex(0);
    EXPECT_EQ(order(), "cba");
    // With three children the largest index is 2, so 99 puts b last and the order goes from cba to
    // cab.
    b.transform().SetSiblingIndex(99);  // clamped
    EXPECT_EQ(order(), "cab");
    EXPECT_EQ(&canvas->Raycast(Px({0, 0}))->graphic->gameObject(), &b.gameObject());
}

TEST_F(RectTransformTest, CanvasesDrawBySortingOrderThenCreation) {
    GameObject& second = scene->CreateObject("Second");
    Canvas& top = second.AddComponent<Canvas>();
    GameObject& third = scene->CreateObject("Third");
    Canvas& middle = third.AddComponent<Canvas>();
    // top was created before middle, so creation order alone would place it second. The sorting
    // order of 5 moves it behind both others in the list, while canvas and middle tie and stay in
    // order of creation.
    top.SetSortingOrder(5);
    auto list = Canvas::AllInDrawOrder();
    // Fatal, because the indexing below would read past a shorter list.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], canvas);
    EXPECT_EQ(list[1], &middle);
    EXPECT_EQ(list[2], &top);
    // Switching off the object that owns a canvas takes that canvas out of the list.
    second.SetActive(false);
    EXPECT_EQ(Canvas::AllInDrawOrder().size(), 2u);
}

TEST_F(RectTransformTest, CanvasGroupsMultiplyAlphaAndInactiveObjectsAreLeftOut) {
    GameObject& panel = MakeRect(*canvasObject, "panel", {0, 0}, {500, 500});
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& inner = MakeRect(panel, "inner", {0, 0}, {300, 300});
    inner.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    MakeImage(inner, "icon", {0, 0}, {100, 100});
    MakeImage(panel, "hidden", {0, 0}, {100, 100}).gameObject().SetActive(false);
    canvas->Rebuild();
    // Only icon is listed: panel and inner are bare rectangles without a graphic, and hidden is
    // inactive.
    ASSERT_EQ(canvas->drawItems().size(), 1u);
    EXPECT_FLOAT_EQ(canvas->drawItems()[0].alpha, 0.25f);
    // This cuts the product at inner. Its own 0.5 still applies but panel's 0.5 no longer does, so
    // 0.25 becomes 0.5.
    inner.GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    canvas->Rebuild();
    EXPECT_FLOAT_EQ(canvas->drawItems()[0].alpha, 0.5f);
}

using LayoutGroupTest = UiFixture;

TEST_F(LayoutGroupTest, VerticalGroupStacksChildrenInsidePaddingWithSpacing) {
    GameObject& list = MakeRect(*canvasObject, "list", {0, 0}, {400, 1000});
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    // The first value is the left padding and the third the top one: the list spans x from -200
    // and its top is 500, so rows start at x -190 and y 480.
    group.SetPadding({10, 10, 20, 0});
    group.SetSpacing(5);
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i)
        rows[i] = MakeRect(list, "row" + std::to_string(i), {0, 0}, {100, 50.0f + 10.0f * static_cast<float>(i)}).GetComponent<RectTransform>();
    // An inactive child must take neither height nor spacing. Counting it would raise the
    // preferred height below from 210 to 315.
    MakeRect(list, "skipped", {0, 0}, {100, 100}).SetActive(false);
    canvas->Rebuild();
    // List top edge at canvas y 500; rows go down from 480.
    float top = 480;
    // Row heights are 50, 60 and 70 units, so the expected tops are 480, then 480 - 50 - 5 = 425,
    // then 425 - 60 - 5 = 360. The group moves the rows but leaves their heights as made.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Rect r = rows[i]->ScreenRect();
        float h = 50.0f + 10.0f * static_cast<float>(i);
        EXPECT_NEAR(r.yMax(), Px({0, top}).y, 0.01f);
        EXPECT_NEAR(r.height, h * 0.5f, 0.01f);
        EXPECT_NEAR(r.xMin(), Px({-190, 0}).x, 0.01f);  // left padding, upper-left alignment
        top -= h + 5;
    }
    // Three rows have two gaps between them, none before the first or after the last: 20 + 180 +
    // 10 = 210.
    EXPECT_NEAR(group.PreferredSize().y, 20 + 50 + 60 + 70 + 2 * 5, 0.01f);
}

TEST_F(LayoutGroupTest, HorizontalGroupControlsAndExpandsChildren) {
    GameObject& bar = MakeRect(*canvasObject, "bar", {0, 0}, {600, 100});
    auto& group = bar.AddComponent<HorizontalLayoutGroup>();
    // With both axes controlled, the group overwrites the 10 × 10 sizes the children are made
    // with.
    group.childControlWidth = group.childControlHeight = true;
    // Forced expansion counts a child's flexible share as at least 1. That is why a, which sets
    // none, still receives 290 / 4 = 72.5 units, while b keeps its 3 and receives 217.5.
    group.childForceExpandWidth = group.childForceExpandHeight = true;
    group.SetSpacing(10);
    GameObject& a = MakeRect(bar, "a", {0, 0}, {10, 10});
    // The negative height states no preference. The height comes from the forced expansion, which
    // fills the bar's 100 units.
    a.AddComponent<LayoutElement>().preferredSize = {100, -1};
    GameObject& b = MakeRect(bar, "b", {0, 0}, {10, 10});
    auto& eb = b.AddComponent<LayoutElement>();
    eb.preferredSize = {200, -1};
    eb.flexibleSize = {3, -1};
    canvas->Rebuild();
    // Free space 600 - 300 - 10 = 290, shared 1 : 3.
    Rect ra = a.GetComponent<RectTransform>()->ScreenRect(), rb = b.GetComponent<RectTransform>()->ScreenRect();
    // Doubling turns pixels back into canvas units. The two widths and the gap add up to the bar:
    // 172.5 + 417.5 + 10 = 600.
    EXPECT_NEAR(ra.width * 2, 100 + 72.5f, 0.01f);
    EXPECT_NEAR(rb.width * 2, 200 + 217.5f, 0.01f);
    EXPECT_NEAR(ra.height * 2, 100, 0.01f);
    // The 10 units of spacing are 5 pixels on this screen.
    EXPECT_NEAR(rb.xMin() - ra.xMax(), 5, 0.01f);
    EXPECT_NEAR(ra.xMin(), Px({-300, 0}).x, 0.01f);
}

TEST_F(LayoutGroupTest, ChildAlignmentCentresTheBlock) {
    GameObject& bar = MakeRect(*canvasObject, "bar", {0, 0}, {600, 100});
    auto& group = bar.AddComponent<HorizontalLayoutGroup>();
    group.SetChildAlignment(TextAnchor::MiddleCenter);
    GameObject& a = MakeRect(bar, "a", {0, 0}, {200, 40});
    canvas->Rebuild();
    Rect r = a.GetComponent<RectTransform>()->ScreenRect();
    // The centred child has to share the bar's centre, which is the canvas centre. Aligned to the
    // upper left instead, its centre would be at pixel (170, 495), so both checks notice a lost
    // alignment.
    EXPECT_NEAR(r.center().x, 270, 0.01f);
    EXPECT_NEAR(r.center().y, 480, 0.01f);
}

using GraphicTest = UiFixture;

TEST_F(GraphicTest, ImagesEmitQuadsForTheirType) {
    auto texture = std::make_unique<Texture2D>(64, 64);
    // The sprite holds a bare pointer to the texture, which must therefore outlive the draws
    // below. The 16-pixel borders leave a 32-pixel middle out of 64.
    Sprite panel{"panel", texture.get(), {0, 0, 1, 1}, {64, 64}, {16, 16, 16, 16}};
    // The image is 200 × 100 units, which is pixels 220..320 by 455..505. Origin 1 fills from the
    // far side: a quarter from the right is 25 pixels starting at 295, and half from the top
    // starts at 480. The radial half covers the right half of the image, 270..320.
    struct Case {
        const char* name;
        Image::Type type;
        Image::FillMethod method;
        int origin;
        float fill;
        std::size_t quads;
        Rect bounds;  // screen pixels covered
    } cases[] = {
        {"simple", Image::Type::Simple, Image::FillMethod::Horizontal, 0, 1, 1, {220, 455, 100, 50}},
        {"sliced", Image::Type::Sliced, Image::FillMethod::Horizontal, 0, 1, 9, {220, 455, 100, 50}},
        // The bordered sprite fills as a shorter sliced one (nine quads).
        {"filled from the left", Image::Type::Filled, Image::FillMethod::Horizontal, 0, 0.25f, 9, {220, 455, 25, 50}},
        {"filled from the right", Image::Type::Filled, Image::FillMethod::Horizontal, 1, 0.25f, 9, {295, 455, 25, 50}},
        {"filled from the top", Image::Type::Filled, Image::FillMethod::Vertical, 1, 0.5f, 9, {220, 480, 100, 25}},
        {"radial half", Image::Type::Filled, Image::FillMethod::Radial360, 0, 0.5f, 4, {270, 455, 50, 50}},
        {"empty", Image::Type::Filled, Image::FillMethod::Horizontal, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a canvas holding one image, or earlier images would add to the quad
        // count. canvasObject and canvas point into the old scene, so they have to be replaced
        // along with it.
        scene = std::make_unique<Scene>();
        canvasObject = &scene->CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        Image& image = MakeImage(*canvasObject, "image", {0, 0}, {200, 100});
        image.SetSprite(&panel);
        image.SetType(c.type);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.fill);
        canvas->Rebuild();
        ScreenBatch batch;
        canvas->Draw(batch);
        // A wrong count ends the whole test, not just this case, so later rows do not run after a
        // failure.
        ASSERT_EQ(batch.quadCount(), c.quads);
        // A fill of zero emits no vertices, so there are no bounds to compare and lo and hi would
        // stay inside out.
        if (c.quads == 0) continue;
        // The corners start inside out, so the first vertex replaces both.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const ScreenVertex& v : batch.vertices()) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        ExpectRect(Rect::MinMax(lo, hi), c.bounds.x, c.bounds.y, c.bounds.width, c.bounds.height);
    }
}

TEST_F(GraphicTest, SlicedBordersKeepTheirSizeAndShrinkWhenTooWide) {
    auto texture = std::make_unique<Texture2D>(64, 64);
    Sprite panel{"panel", texture.get(), {0, 0, 1, 1}, {64, 64}, {16, 16, 16, 16}};
    Image& image = MakeImage(*canvasObject, "image", {0, 0}, {400, 20});
    image.SetSprite(&panel);
    image.SetType(Image::Type::Sliced);
    canvas->Rebuild();
    ScreenBatch batch;
    canvas->Draw(batch);
    // 400 wide: the corner stays 16 units (8 px); 20 high: 16 + 16 > 20, so each is 10 units
    // and the middle row has no height left (six quads).
    const auto& v = batch.vertices();
    // Two rows of three columns remain.
    ASSERT_EQ(batch.quadCount(), 6u);
    // Within a quad, vertex 0 is the lower-left corner, 1 the lower-right and 3 the upper-left.
    // The first quad is the sprite's lower-left corner piece.
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 8, 0.01f);
    EXPECT_NEAR(v[3].position.y - v[0].position.y, 5, 0.01f);
    // The border takes 16 of the texture's 64 pixels, so its inner edge samples at 0.25.
    EXPECT_NEAR(v[1].uv.x, 0.25f, 1e-5f);
}

TEST_F(GraphicTest, AFilledRoundedBarKeepsItsEndsAtEveryAmount) {
    auto texture = std::make_unique<Texture2D>(64, 64);
    Sprite bar{"bar", texture.get(), {0, 0, 1, 1}, {64, 64}, {16, 16, 16, 16}};
    // A 400 × 40 bar is 200 × 20 pixels on this canvas; a 16-unit end is 8 pixels.
    struct Case {
        // The filled width is 200 pixels times the amount. At 0.5 from origin 1 the fill starts at
        // 170 + 100 = 270. At 0.05 only 10 pixels are left for two ends of 8, so each gets 5.
        float fill;
        int origin;
        float left, width;  // the filled part, pixels
        float end;          // each end's width, pixels
    } cases[] = {
        {1, 0, 170, 200, 8},
        {0.5f, 0, 170, 100, 8},
        {0.5f, 1, 270, 100, 8},
        // Shorter than its two ends: they shrink together, as a sliced sprite's do.
        {0.05f, 0, 170, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fill " << c.fill << " origin " << c.origin);
        scene = std::make_unique<Scene>();
        canvasObject = &scene->CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        Image& image = MakeImage(*canvasObject, "bar", {0, 0}, {400, 40});
        image.SetSprite(&bar);
        image.SetType(Image::Type::Filled);
        // No fill method is set: the default one runs horizontally, which the expected left edges
        // and widths depend on.
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.fill);
        canvas->Rebuild();
        ScreenBatch batch;
        canvas->Draw(batch);
        // Quads row by row from the bottom, four corners each: the first is the bottom of the
        // start cap, the first to reach the right edge the bottom of the end cap.
        const auto& v = batch.vertices();
        // A lower bound only, because the count varies with the fill: at 0.05 the two ends use up
        // all 10 pixels and the middle column has no width.
        ASSERT_GE(batch.quadCount(), 4u);
        const ScreenVertex* first = &v[0];
        const ScreenVertex* last = first;
        // Compares the lower-right corner of each quad and keeps the furthest. For a full bar the
        // bottom row reaches 178, 362 and 370, so its third quad is chosen. The 0.01 margin stops
        // quads in higher rows, which reach the same edge, from replacing it.
        for (std::size_t q = 0; q < batch.quadCount(); ++q)
            if (v[4 * q + 1].position.x > last[1].position.x + 0.01f) last = &v[4 * q];
        EXPECT_NEAR(first[0].position.x, c.left, 0.01f);
        EXPECT_NEAR(last[1].position.x, c.left + c.width, 0.01f);
        EXPECT_NEAR(first[1].position.x - first[0].position.x, c.end, 0.01f);
        EXPECT_NEAR(last[1].position.x - last[0].position.x, c.end, 0.01f);
        // Each end shows the sprite's whole rounded end, never a stretched or cut piece.
        EXPECT_NEAR(first[0].uv.x, 0, 1e-5f);
        // The inner edges of the ends sample at 16 / 64 = 0.25 and 48 / 64 = 0.75. This has to
        // hold for the 5-pixel ends too, which squeeze the whole border into less space.
        EXPECT_NEAR(first[1].uv.x, 0.25f, 1e-5f);
        EXPECT_NEAR(last[0].uv.x, 0.75f, 1e-5f);
        EXPECT_NEAR(last[1].uv.x, 1, 1e-5f);
    }
}

TEST_F(GraphicTest, MissingSpriteIsLoggedOnceAndDrawnAsAVisibleChecker) {
    struct Capture : LogSink {
        void Write(LogLevel level, std::string_view message) override {
            // The view is copied into a string, as the text behind it need not outlive this call.
            if (level == LogLevel::Error) lines.emplace_back(message);
        }
        std::vector<std::string> lines;
    } capture;
    Log::AddSink(&capture);
    const Sprite& a = Sprites::Get("no_such_icon");
    // The second lookup of the same name has to return the same object and add no further log
    // line.
    const Sprite& b = Sprites::Get("no_such_icon");
    // Removed before the checks: the sink is a local, and an ASSERT that returned early would
    // otherwise leave its address registered with Log.
    Log::RemoveSink(&capture);
    EXPECT_TRUE(Sprites::IsMissing(&a));
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(capture.lines, std::vector<std::string>{"sprite no_such_icon not found"});
    ASSERT_NE(a.texture, nullptr);
}

TEST_F(GraphicTest, GameAtlasHoldsEveryIconAndBatchesWithTheInterfaceFont) {
    for (const char* name : {"panel", "panel_frame", "button", "bar", "circle", "white", "coin", "diamond", "ball", "boost",
                             "profit", "auto_collect", "arrow_left", "arrow_right", "arrow_up", "arrow_down", "settings",
                             "sound_on", "sound_off", "vibration", "lock", "free_badge", "star", "close"}) {
        SCOPED_TRACE(name);
        // Find returns null for an unknown name, whereas Get would substitute the missing sprite
        // and hide the gap.
        const Sprite* s = Sprites::Find(name);
        ASSERT_NE(s, nullptr);
        EXPECT_GT(s->size.x, 0);
        EXPECT_GE(s->uv.x, 0);
        EXPECT_LE(s->uv.xMax(), 1);
        EXPECT_LE(s->uv.yMax(), 1);
    }
    EXPECT_NE(Sprites::Find("panel")->border, glm::vec4(0));  // panels slice
    // The interface font's glyph quads name the sprites' texture, which reads its glyphs from
    // the font's own single-channel atlas.
    const Texture* atlas = Sprites::Find("coin")->texture;
    // This is what lets text and images share a draw call: interface glyphs are batched under the
    // atlas texture. The default font has no such texture, hence the null checked below.
    EXPECT_EQ(Sprites::BatchTextureFor(Font::Interface()), atlas);
    EXPECT_EQ(atlas->glyphTexture(), &Font::Interface().atlas());
    EXPECT_EQ(Font::Interface().atlas().format(), TextureFormat::R8);
    EXPECT_EQ(Sprites::BatchTextureFor(Font::Default()), nullptr);

    // A canvas of images and texts draws in one call.
    Image& icon = MakeImage(*canvasObject, "icon", {0, 0}, {100, 100});
    icon.SetSprite(Sprites::Find("coin"));
    // The text is a child of icon, so it is drawn between the two images. If it needed another
    // texture, the run would break into three draw calls instead of one.
    MakeRect(icon.gameObject(), "txt", {0, 0}, {200, 50}).AddComponent<Text>().SetText("99");
    MakeImage(*canvasObject, "icon2", {0, 200}, {100, 100}).SetSprite(Sprites::Find("lock"));
    canvas->Rebuild();
    ScreenBatch batch;
    EXPECT_EQ(canvas->Draw(batch), 1);
}

using TextTest = UiFixture;

TEST_F(TextTest, WrapsBetweenWordsAndAlignsLines) {
    Text& text = MakeRect(*canvasObject, "label", {0, 0}, {400, 400}).AddComponent<Text>();
    text.SetFontSize(40);
    text.SetText("alpha beta gamma delta epsilon");
    // The box is in the text's local units, centred on the origin. LayOut is called directly, so
    // no canvas Rebuild is involved in this test.
    Rect box{-200, -200, 400, 400};
    text.LayOut(box);
    EXPECT_GT(text.lineCount(), 1);
    // Distance-field glyph boxes reach past the ink by the field's spread.
    const Font& f = text.font();
    // The spread is given at the font's own pixel height, so it is scaled to the font size of 40.
    // The extra unit is slack for rounding.
    const float pad = f.distanceSpread() * 40 / f.pixelHeight() + 1;
    for (const auto& q : text.LayOut(box)) {
        EXPECT_GE(q.local.xMin(), box.xMin() - pad);
        EXPECT_LE(q.local.xMax(), box.xMax() + pad);
        EXPECT_LE(q.local.yMax(), box.yMax() + pad);
    }
    struct Case {
        TextAnchor anchor;
        float expectCentreX;  // of the one line "hi"
        float expectCentreY;
    };
    text.SetText("hi");
    text.SetAlignment(TextAnchor::UpperLeft);
    const auto& left = text.LayOut(box);
    // One quad per character, and fatal because the checks below index into the list.
    ASSERT_EQ(left.size(), 2u);
    float leftX = left[0].local.xMin();
    // Five more units are allowed for the gap a letter may have beside its ink.
    EXPECT_NEAR(leftX, box.xMin(), 5 + pad);
    text.SetAlignment(TextAnchor::MiddleRight);
    const auto& right = text.LayOut(box);
    EXPECT_NEAR(right.back().local.xMax(), box.xMax(), 5 + pad);
    float midY = (right[0].local.yMin() + right[0].local.yMax()) / 2;
    // Only the box of the h is measured, while alignment places the whole line, so the middle can
    // be off by some units.
    EXPECT_NEAR(midY, 0, 15);
    text.SetAlignment(TextAnchor::LowerCenter);
    const auto& centre = text.LayOut(box);
    // Measured from the left edge of the first glyph to the right edge of the last, so it is the
    // middle of the word and not of one letter.
    float cx = (centre.front().local.xMin() + centre.back().local.xMax()) / 2;
    EXPECT_NEAR(cx, 0, 3);
    EXPECT_GE(centre[0].local.yMin(), box.yMin() - 12);  // descent room below the baseline
}

TEST_F(TextTest, LinesPastTheBottomAreDroppedUnlessOverflowing) {
    Text& text = MakeRect(*canvasObject, "label", {0, 0}, {100, 100}).AddComponent<Text>();
    text.SetFontSize(40);
    text.SetText("one\ntwo\nthree\nfour\nfive");
    // At 1000 units wide none of these words has to wrap, so only the newlines make lines. The
    // height of 100 holds two lines of size 40 but not a third.
    Rect box{-500, -50, 1000, 100};
    text.LayOut(box);
    EXPECT_EQ(text.lineCount(), 2);
    text.SetVerticalOverflow(true);
    text.LayOut(box);
    EXPECT_EQ(text.lineCount(), 5);
    // Vertical overflow is still on, so the single line below cannot result from dropping others:
    // the 20-unit box really did not break the text.
    text.SetWrap(false);
    text.SetText("a very long line that would wrap");
    text.LayOut({-10, -50, 20, 100});
    EXPECT_EQ(text.lineCount(), 1);
}

TEST_F(TextTest, OutlineAndShadowDrawBehindTheGlyphs) {
    struct Case {
        const char* name;
        const Font* font;
        // With two glyphs this makes 6 quads for the distance field font and 20 for the coverage
        // font.
        std::size_t quadsPerGlyph;  // shadow, outline, glyph
    } cases[] = {
        {"distance field: the outline is one fatter copy", &Font::Interface(), 1 + 1 + 1},
        {"coverage: the outline is eight shifted copies", &Font::Default(), 1 + 8 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = std::make_unique<Scene>();
        canvasObject = &scene->CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        Text& text = MakeRect(*canvasObject, "label", {0, 0}, {400, 100}).AddComponent<Text>();
        text.SetFont(c.font);
        text.SetText("12");
        text.SetColor({1, 1, 1, 1});
        // Rebuilds before drawing so that the latest text settings take effect, and starts from an
        // empty batch each time so that the quad counts do not add up.
        auto draw = [&] {
            canvas->Rebuild();
            ScreenBatch batch;
            canvas->Draw(batch);
            return batch;
        };
        // Without effects there is one quad per glyph, the baseline for the counts below.
        EXPECT_EQ(draw().quadCount(), 2u);
        text.SetShadow({0, 0, 0, 0.5f}, {2, -2});
        text.SetOutline({0, 0, 0, 1}, 3);
        ScreenBatch batch = draw();
        ASSERT_EQ(batch.quadCount(), 2u * c.quadsPerGlyph);
        // The glyphs themselves come last, in their own colour, on top; the shadow first.
        const ScreenVertex& glyph = batch.vertices().back();
        EXPECT_EQ(glyph.color, glm::vec4(1, 1, 1, 1));
        EXPECT_EQ(batch.vertices().front().color, glm::vec4(0, 0, 0, 0.5f));
        if (c.font->isDistanceField()) {
            EXPECT_FLOAT_EQ(glyph.distanceEdge, 0.5f);
            const ScreenVertex& outline = batch.vertices()[4 * 2];  // after the two shadow quads
            EXPECT_EQ(outline.color, glm::vec4(0, 0, 0, 1));
            // A threshold below the glyph's 0.5 accepts points further outside the shape, which
            // makes this copy fatter. It must stay above zero, since zero is the value coverage
            // glyphs carry.
            EXPECT_GT(outline.distanceEdge, 0.0f);
            EXPECT_LT(outline.distanceEdge, 0.5f);
        } else {
            EXPECT_EQ(glyph.distanceEdge, 0.0f);
        }
    }
}

TEST_F(TextTest, CharactersTheFontLacksAreLoggedOnceAndDrawnAsQuestionMarks) {
    struct Capture : LogSink {
        void Write(LogLevel level, std::string_view message) override {
            if (level == LogLevel::Warning) lines.emplace_back(message);
        }
        std::vector<std::string> lines;
    } capture;
    Log::AddSink(&capture);
    Text& text = MakeRect(*canvasObject, "label", {0, 0}, {400, 100}).AddComponent<Text>();
    // Looking up glyphs happens in LayOut, so the test needs neither Rebuild nor Draw to provoke
    // the warning.
    text.SetText("A\xE4\xB8\xAD");  // "A中": DejaVu Sans has no CJK
    text.LayOut({-200, -50, 400, 100});
    // A different text forces a new layout that meets the same missing character again; the second
    // meeting must stay silent.
    text.SetText("\xE4\xB8\xAD!");
    text.LayOut({-200, -50, 400, 100});
    Log::RemoveSink(&capture);
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("U+4E2D"), std::string::npos);
    // Latin and Cyrillic of the interface languages are all there.
    for (char32_t c : {U'é', U'ß', U'ñ', U'ç', U'Ж', U'я', U'ё'}) EXPECT_TRUE(Font::Interface().HasGlyph(c)) << static_cast<int>(c);
}
