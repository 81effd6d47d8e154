/*
 * Drives a scrolling list through adding, removing, sorting, animating and locating rows, on a
 * vertical or horizontal axis. MakeList builds the object tree and hooks the removal callback, Row
 * makes loose rows, and the tests hand these to the list. Results are read from three sides: the
 * list's own item order, the order of the children under the content object, and the names
 * recorded on removal. With an animation time of zero, changes show at once; otherwise frames must
 * be run first.
 */
#include "ui/widgets/WidgetFixture.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "ui/ListView.h"

#include <vector>

namespace {

// A list over a 400 × 300 viewport: ListView and ScrollRect on "list", the layout group on
// "list/content".
class ListViewTest : public WidgetFixture {
protected:
    // The content object and its layout group must exist before ListView is added, because the
    // list looks for them on being added: the bare-list test finds the error logged without
    // running a frame.
    ListView& MakeList(ListView::Layout layout, float animationTime = 0) {
        engine::GameObject& list = Rect("list", {400, 300});
        list.AddComponent<engine::ScrollRect>();
        engine::GameObject& content = Rect("content", {400, 300}, &list.transform());
        content.SetActive(false);  // found even when inactive, and switched on
        if (layout == ListView::Layout::Vertical) content.AddComponent<engine::VerticalLayoutGroup>();
        else content.AddComponent<engine::HorizontalLayoutGroup>();
        contentObject = &content;
        ListView& view = list.AddComponent<ListView>(layout);
        view.AnimationTime = animationTime;
        // Records the name and destroys nothing, so a test can still inspect a row after its
        // removal.
        view.RemoveMethod = [this](engine::GameObject& row) { removed.push_back(row.name()); };
        return view;
    }
    // The row starts out under the canvas and moves into the list only when it is added. Across
    // the list's axis it fills the viewport, 400 wide or 300 high.
    engine::GameObject& Row(const std::string& name, float length, ListView::Layout layout = ListView::Layout::Vertical) {
        return Rect(name, layout == ListView::Layout::Vertical ? glm::vec2(400, length) : glm::vec2(length, 300));
    }
    // Sibling order in the hierarchy, which the layout group follows. Tests compare it with Names
    // so that the two orders cannot drift apart.
    std::vector<std::string> ChildNames() const {
        std::vector<std::string> names;
        for (const engine::Transform* child : contentObject->transform().children()) names.push_back(child->gameObject().name());
        return names;
    }
    static std::vector<std::string> Names(const ListView& view) {
        std::vector<std::string> names;
        for (const engine::GameObject* row : view.Items()) names.push_back(row->name());
        return names;
    }
    static float Length(const engine::GameObject& row, ListView::Layout layout) {
        const glm::vec2 size = engine::RectOf(row.transform())->sizeDelta();
        return layout == ListView::Layout::Vertical ? size.y : size.x;
    }

    engine::GameObject* contentObject = nullptr;
    std::vector<std::string> removed;
};

TEST_F(ListViewTest, TheContentLengthFollowsChildrenSpacingAndPaddingOnEitherAxis) {
    for (ListView::Layout layout : {ListView::Layout::Vertical, ListView::Layout::Horizontal}) {
        SCOPED_TRACE(static_cast<int>(layout));
        // The framework has already called SetUp once, so the first pass replaces that scene. Each
        // pass then gets a fresh one, which keeps the two axes from sharing objects.
        SetUp();
        ListView& view = MakeList(layout);
        EXPECT_TRUE(contentObject->activeSelf());
        engine::ScrollRect& scroll = *view.gameObject().GetComponent<engine::ScrollRect>();
        EXPECT_EQ(scroll.vertical, layout == ListView::Layout::Vertical);
        EXPECT_EQ(scroll.horizontal, layout == ListView::Layout::Horizontal);
        // The rows are parented directly, not through AddItem, so the length has to come from the
        // content's children and not from the item list.
        Row("a", 40, layout).transform().SetParent(&contentObject->transform(), false);
        Row("b", 60, layout).transform().SetParent(&contentObject->transform(), false);
        // The expected sums show the order: the first two values count horizontally, 1 + 2 = 3,
        // and the last two vertically, 5 + 7 = 12.
        view.SetPadding({1, 2, 5, 7});
        view.SetSpacing(10);
        // The paddings of the list's own axis only.
        const float padding = layout == ListView::Layout::Vertical ? 12 : 3;
        // Two children have one gap between them: 40 + 60 + 10 + 12 = 122 vertically, and 113
        // horizontally.
        EXPECT_FLOAT_EQ(view.ContentLength(), 40 + 60 + 10 + padding);
        EXPECT_EQ(contentObject->GetComponent<engine::HorizontalOrVerticalLayoutGroup>()->spacing(), 10);
        TearDown();
    }
}

TEST_F(ListViewTest, AddingPlacesRowsByIndexAndCutsAnIndexBeyondTheEnd) {
    ListView& view = MakeList(ListView::Layout::Vertical);
    Frame();
    view.AddItem(Row("r0", 50));
    view.AddItemToBottom(Row("r1", 50));
    view.AddItemToTop(Row("r2", 50));
    EXPECT_EQ(Names(view), (std::vector<std::string>{"r2", "r0", "r1"}));
    // With three rows present, index 7 is cut to 3, which appends the row; the warning quotes the
    // cut index.
    view.AddItem(Row("r3", 50), 7);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "ListView.AddItem()：给定索引超出ListView元素数量，被自动裁剪为【3】。"), 1u);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"r2", "r0", "r1", "r3"}));
    EXPECT_EQ(ChildNames(), Names(view));
    // The flag changes where AddItem puts a row when no index is given: at the front instead of
    // the end.
    view.NewElementOnTop = true;
    view.AddItem(Row("r4", 50));
    EXPECT_EQ(view.GetItem(0)->name(), "r4");
    EXPECT_EQ(view.GetItem(5), nullptr);
    EXPECT_EQ(ChildNames(), Names(view));
    EXPECT_FLOAT_EQ(view.ContentLength(), 5 * 50);
}

TEST_F(ListViewTest, RemovingByRowOrIndexAndItsFailures) {
    ListView& view = MakeList(ListView::Layout::Vertical);
    Frame();
    engine::GameObject& a = Row("a", 50);
    view.AddItem(a);
    view.AddItem(Row("b", 50));
    EXPECT_FALSE(view.RemoveItem(5));
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "ListView.RemoveListItem()：没有索引为【5】的元素，移除失败。"), 1u);
    engine::GameObject& stranger = Row("stranger", 50);
    EXPECT_FALSE(view.RemoveItem(stranger));
    // Still one warning, the one from index 5: removing a row the list does not hold fails
    // silently.
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Warning), 1u);

    EXPECT_TRUE(view.RemoveItem(a));
    EXPECT_EQ(removed, std::vector<std::string>{"a"});
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(ChildNames(), std::vector<std::string>{"b"});
    EXPECT_FLOAT_EQ(view.ContentLength(), 50);

    // The list is now b, c, d, e, f. RemoveTop takes b, RemoveBottom takes f and then e, which
    // leaves c and d.
    for (const char* name : {"c", "d", "e", "f"}) view.AddItem(Row(name, 50));
    view.RemoveTop(1);
    view.RemoveBottom(2);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(view.RemoveAllItems(), 2);
    // The order of the callbacks matters here: RemoveAllItems works from the end, so d goes before
    // c.
    EXPECT_EQ(removed, (std::vector<std::string>{"a", "b", "f", "e", "d", "c"}));
    EXPECT_FLOAT_EQ(view.ContentLength(), 0);
}

TEST_F(ListViewTest, WithFixedLengthsEveryRowCountsTheFirstRowsLength) {
    for (bool fixed : {true, false}) {
        SCOPED_TRACE(fixed);
        SetUp();
        ListView& view = MakeList(ListView::Layout::Vertical);
        view.FixedElementLength = fixed;
        view.SetSpacing(4);
        Frame();
        view.AddItem(Row("short", 30));
        view.AddItem(Row("long", 90));
        // Each added row brings its own spacing, the last one included. Fixed lengths give 2 * 34
        // = 68, counting the long row as 30; otherwise the sum is 34 + 94 = 128.
        EXPECT_FLOAT_EQ(view.ContentLength(), fixed ? 2 * (30 + 4) : (30 + 4) + (90 + 4));
        TearDown();
    }
}

TEST_F(ListViewTest, RowsGrowInAndShrinkOutOverTheAnimationTime) {
    ListView& view = MakeList(ListView::Layout::Horizontal, 0.2f);
    Frame();
    engine::GameObject& row = Row("row", 80, ListView::Layout::Horizontal);
    view.AddItem(row);
    EXPECT_FLOAT_EQ(Length(row, ListView::Layout::Horizontal), 0);
    // Half of the 0.2 s has passed, so the length is 80 * 0.5 = 40. Only the scale along the
    // list's axis follows; the other axis stays at 1.
    Run(0.1, 0.05);
    EXPECT_NEAR(Length(row, ListView::Layout::Horizontal), 40, 1e-3);
    EXPECT_NEAR(row.transform().localScale().x, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(row.transform().localScale().y, 1);
    // This makes 0.25 s in all, past the end of the animation, so length and scale must stop at
    // their full values.
    Run(0.15, 0.05);
    EXPECT_FLOAT_EQ(Length(row, ListView::Layout::Horizontal), 80);
    EXPECT_EQ(row.transform().localScale(), glm::vec3(1));

    EXPECT_TRUE(view.RemoveItem(row));
    // The row leaves the item list at once, while its object stays to shrink. The callback and the
    // detaching from the content wait until the animation ends.
    EXPECT_EQ(view.ItemCount(), 0);
    Run(0.1, 0.05);
    EXPECT_NEAR(Length(row, ListView::Layout::Horizontal), 40, 1e-3);
    EXPECT_TRUE(removed.empty());  // still leaving
    Run(0.15, 0.05);
    EXPECT_EQ(removed, std::vector<std::string>{"row"});
    EXPECT_EQ(row.transform().parent(), nullptr);
}

TEST_F(ListViewTest, SortingReordersRowsAndChildrenAndFindLooksThemUp) {
    ListView& view = MakeList(ListView::Layout::Vertical);
    Frame();
    for (const char* name : {"b", "c", "a"}) view.AddItem(Row(name, 50));
    view.Sort([](const engine::GameObject& x, const engine::GameObject& y) { return x.name() < y.name(); });
    EXPECT_EQ(Names(view), (std::vector<std::string>{"a", "b", "c"}));
    // Sorting the item list alone would leave the rows displayed in their old order, so the
    // children must be reordered too.
    EXPECT_EQ(ChildNames(), Names(view));
    EXPECT_EQ(view.FindItem([](const engine::GameObject& r) { return r.name() == "c"; })->name(), "c");
    EXPECT_EQ(view.FindItem([](const engine::GameObject&) { return false; }), nullptr);
    EXPECT_EQ(view.FindItems([](const engine::GameObject& r) { return r.name() != "b"; }).size(), 2u);
}

TEST_F(ListViewTest, LocatingScrollsAlongTheListsAxis) {
    ListView& view = MakeList(ListView::Layout::Vertical);
    Frame();
    // Ten rows of 100 make 1000 units of content over a 300-unit viewport, which leaves room to
    // scroll.
    for (int i = 0; i < 10; ++i) view.AddItem(Row("r" + std::to_string(i), 100));
    canvas->Rebuild();
    engine::ScrollRect& scroll = *view.gameObject().GetComponent<engine::ScrollRect>();
    // Indices outside the list are cut to its ends: -3 lands where 0 does, and 12 where 10 does.
    const std::pair<int, float> cases[] = {{-3, 0}, {0, 0}, {4, 0.5f}, {10, 1}, {12, 1}};
    for (auto [index, fraction] : cases) {
        view.LocateTo(index);
        canvas->Rebuild();
        EXPECT_NEAR(scroll.verticalNormalizedPosition(), fraction, 1e-3) << index;
    }
    // The float argument selects the overload that takes a fraction, not a row index; 2.0 is cut
    // to 1, the far end.
    view.LocateTo(2.0f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-3);
}

TEST_F(ListViewTest, AListWithoutALayoutGroupIsLoggedAndStillHoldsItsRows) {
    engine::GameObject& list = Rect("bare", {400, 300});
    ListView& view = list.AddComponent<ListView>();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "ListView bare: no vertical layout group for its rows"), 1u);
    engine::GameObject& row = Row("row", 50);
    view.AddItem(row);
    // Without a content object, rows become children of the list object itself.
    EXPECT_EQ(row.transform().parent(), &list.transform());
    // There is no ScrollRect on this object either, so the call has nothing to scroll and must
    // simply return.
    view.LocateTo(1);
    EXPECT_TRUE(view.RemoveItem(row));
}

} // namespace
