/*
 * Holds rows as children of a layout group and sizes that group along one axis. Adding or removing
 * a row adjusts the length by that one row, while RecomputeContentLength sums it afresh from the
 * children at start and after a padding or spacing change. Animations wait in mAnims and are
 * played by Update. A removed row leaves _items at once but stays a child until its shrink ends,
 * when Detach hands it to RemoveMethod.
 */
#include "ui/ListView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

// The first horizontal or vertical layout group below `node`, inactive objects included.
engine::HorizontalOrVerticalLayoutGroup* FindGroup(const engine::Transform& node, bool vertical) {
    // Depth first in child order: a child's own groups are tested before those below it. The
    // starting node is not tested, so a group on the list's own object is passed over.
    for (engine::Transform* child : node.children()) {
        for (auto* group : child->gameObject().GetComponents<engine::HorizontalOrVerticalLayoutGroup>())
            if (group->isVertical() == vertical) return group;
        if (auto* found = FindGroup(*child, vertical)) return found;
    }
    return nullptr;
}

} // namespace

ListView::ListView(Layout layout) : _layout(layout) {
    // Set at construction so that a caller can replace it, or empty it to have rows detached and
    // nothing more.
    RemoveMethod = [](engine::GameObject& row) { engine::Destroy(row); };
}

void ListView::Awake() {
    _scrollRect = gameObject().GetComponent<engine::ScrollRect>();
    _content = FindGroup(transform(), Vertical());
    if (!_content) {
        // Rows then go straight under the list's own object, unscrolled but visible.
        engine::Log::Error("ListView " + name() + ": no " + (Vertical() ? "vertical" : "horizontal") +
                           " layout group for its rows");
        return;
    }
    // The group found may sit on an inactive object, under which no row would show.
    _content->gameObject().SetActive(true);
    if (_scrollRect) {
        _scrollRect->SetContent(engine::RectOf(_content->transform()));
        _scrollRect->horizontal = !Vertical();
        _scrollRect->vertical = Vertical();
    }
    // Writes the list's padding and spacing over the group's own, including values set before
    // Awake, when there was no group to receive them.
    ApplyToGroup();
}

void ListView::Start() { RecomputeContentLength(); }

void ListView::ApplyToGroup() {
    if (!_content) return;
    _content->SetPadding(_padding);
    _content->SetSpacing(_spacing);
}

void ListView::SetPadding(const engine::RectOffset& padding) {
    _padding = padding;
    ApplyToGroup();
    RecomputeContentLength();
}

void ListView::SetSpacing(float spacing) {
    _spacing = spacing;
    ApplyToGroup();
    RecomputeContentLength();
}

float ListView::LengthOf(const engine::GameObject& row) const {
    const engine::RectTransform* rect = engine::RectOf(row.transform());
    if (!rect) return 0;
    const glm::vec2 size = rect->rect().size();
    return Vertical() ? size.y : size.x;
}

void ListView::SetLengthOf(engine::GameObject& row, float length, float axisScale) {
    if (engine::RectTransform* rect = engine::RectOf(row.transform())) {
        glm::vec2 size = rect->sizeDelta();
        (Vertical() ? size.y : size.x) = length;
        rect->SetSizeDelta(size);
    }
    row.transform().SetLocalScale(Vertical() ? glm::vec3(1, axisScale, 0) : glm::vec3(axisScale, 1, 0));
}

float ListView::ContentLength() const {
    if (!_content) return 0;
    const engine::RectTransform* rect = engine::RectOf(_content->transform());
    if (!rect) return 0;
    return Vertical() ? rect->sizeDelta().y : rect->sizeDelta().x;
}

void ListView::SetContentLength(float length) {
    if (!_content) return;
    engine::RectTransform* rect = engine::RectOf(_content->transform());
    if (!rect) return;
    glm::vec2 size = rect->sizeDelta();
    (Vertical() ? size.y : size.x) = length;
    rect->SetSizeDelta(size);
}

void ListView::RecomputeContentLength() {
    if (!_content) return;
    const engine::Transform& container = _content->transform();
    float length = 0;
    // Sums the children, not _items, so rows still shrinking count with the length they have now.
    // Three rows of 100 with spacing 10 and vertical padding of 10 in total give 300 + 20 + 10 =
    // 330.
    for (const engine::Transform* child : container.children()) length += LengthOf(child->gameObject());
    const int children = container.childCount();
    if (children > 1) length += _spacing * static_cast<float>(children - 1);
    length += static_cast<float>(Vertical() ? _padding.vertical() : _padding.horizontal());
    SetContentLength(length);
}

void ListView::ChangeContentByOneRow(engine::GameObject& row, float sign) {
    // A negative _itemLenght means nothing has been measured yet. With FixedElementLength the
    // first measurement serves for later rows; without it the row at hand is measured on each
    // call.
    if (!FixedElementLength || _itemLenght < 0) _itemLenght = LengthOf(row);
    SetContentLength(ContentLength() + sign * (_itemLenght + _spacing));
}

void ListView::AddItem(engine::GameObject& item, int index) {
    engine::Transform& container = _content ? _content->transform() : transform();
    // Parenting comes first because the sibling place set below counts among the new parent's
    // children.
    item.transform().SetParent(&container, false);
    if (index < 0) {
        if (NewElementOnTop) {
            _items.insert(_items.begin(), &item);
            item.transform().SetAsFirstSibling();
        } else {
            _items.push_back(&item);
            item.transform().SetAsLastSibling();
        }
    } else {
        if (index > ItemCount()) {
            engine::Log::Warning(
                fmt::format("ListView.AddItem()：给定索引超出ListView元素数量，被自动裁剪为【{0}】。", ItemCount()));
            // An insert position beyond the end of the vector would be undefined behaviour.
            index = ItemCount();
        }
        _items.insert(_items.begin() + index, &item);
        item.transform().SetSiblingIndex(index);
    }
    // Must come before the animation sets the row's length to 0, or the content would grow by the
    // spacing alone.
    ChangeContentByOneRow(item, +1);
    if (AnimationTime > 0) {
        // Drops any entry left for this row, so that no two animations drive the same size.
        StopAnim(item);
        // The full length is saved before the row is flattened; Update grows the row back to it.
        const float length = LengthOf(item);
        SetLengthOf(item, 0, 0);
        mAnims.push_back({&item, length, 0, true});
    }
}

bool ListView::RemoveItem(engine::GameObject& item) {
    auto it = std::find(_items.begin(), _items.end(), &item);
    if (it == _items.end()) return false;
    return RemoveItem(static_cast<int>(it - _items.begin()));
}

bool ListView::RemoveItem(int index) {
    if (index < 0 || index >= ItemCount()) {
        engine::Log::Warning(fmt::format("ListView.RemoveListItem()：没有索引为【{0}】的元素，移除失败。", index));
        return false;
    }
    engine::GameObject& row = *_items[static_cast<std::size_t>(index)];
    // Taken out before the shrink starts, so ItemCount and the later indexes no longer include a
    // row that is still visible.
    _items.erase(_items.begin() + index);
    // The content shortens in one step here, not gradually along with the row.
    ChangeContentByOneRow(row, -1);
    StopAnim(row);
    if (AnimationTime > 0) {
        mAnims.push_back({&row, LengthOf(row), 0, false});
    } else {
        Detach(row);
    }
    return true;
}

void ListView::Detach(engine::GameObject& row) {
    // Unparented before the callback, so RemoveMethod gets a row that is free to be destroyed or
    // placed elsewhere.
    row.transform().SetParent(nullptr, false);
    if (RemoveMethod) RemoveMethod(row);
}

void ListView::StopAnim(const engine::GameObject& row) {
    std::erase_if(mAnims, [&](const RowAnim& anim) { return anim.row == &row; });
}

void ListView::RemoveTop(int count) {
    for (int i = 0; i < count; ++i) RemoveItem(0);
}

void ListView::RemoveBottom(int count) {
    // On an empty list the index is -1, which RemoveItem refuses with a warning, so a count beyond
    // the rows removes them all and logs the rest.
    for (int i = 0; i < count; ++i) RemoveItem(ItemCount() - 1);
}

int ListView::RemoveAllItems() {
    const int count = ItemCount();
    // Going downwards, each erase leaves the lower indexes still to be visited unchanged.
    for (int i = count - 1; i >= 0; --i) RemoveItem(i);
    return count;
}

engine::GameObject* ListView::GetItem(int index) const {
    if (index < 0 || index >= ItemCount()) return nullptr;
    return _items[static_cast<std::size_t>(index)];
}

engine::GameObject* ListView::FindItem(const std::function<bool(const engine::GameObject&)>& check) const {
    for (engine::GameObject* row : _items)
        if (check(*row)) return row;
    return nullptr;
}

std::vector<engine::GameObject*> ListView::FindItems(const std::function<bool(const engine::GameObject&)>& check) const {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* row : _items)
        if (check(*row)) found.push_back(row);
    return found;
}

void ListView::LocateTo(int index) {
    float fraction = 0;
    // Index 0 gives the very start, while later rows use their end: among 4 rows, index 1 gives 2
    // / 4 = 0.5 and index 3 gives 1.
    if (index <= 0) fraction = 0;
    else if (index >= ItemCount()) fraction = 1;
    else fraction = static_cast<float>(index + 1) / static_cast<float>(ItemCount());
    LocateTo(fraction);
}

void ListView::LocateTo(float percent) {
    percent = std::clamp(percent, 0.0f, 1.0f);
    if (!_scrollRect) return;
    if (Vertical()) _scrollRect->SetVerticalNormalizedPosition(percent);
    else _scrollRect->SetHorizontalNormalizedPosition(percent);
}

void ListView::Sort(const std::function<bool(const engine::GameObject&, const engine::GameObject&)>& less) {
    // Stable, so rows that compare equal keep their order. The comparison must be a strict
    // ordering that returns false for equal rows.
    std::stable_sort(_items.begin(), _items.end(),
                     [&](const engine::GameObject* a, const engine::GameObject* b) { return less(*a, *b); });
    for (std::size_t i = 0; i < _items.size(); ++i) _items[i]->transform().SetSiblingIndex(static_cast<int>(i));
}

void ListView::Update() {
    if (mAnims.empty()) return;
    const float dt = engine::Time::deltaTime();
    // Finishing a removal calls RemoveMethod, which may add or remove rows: walk by index and
    // take finished animations out before their callbacks run.
    for (std::size_t i = 0; i < mAnims.size();) {
        RowAnim& anim = mAnims[i];
        anim.t += dt;
        if (anim.t < AnimationTime) {
            // With AnimationTime 0.2 and 0.05 seconds played, a row being added has a quarter of
            // its length and a row being removed three quarters.
            const float fraction = anim.adding ? anim.t / AnimationTime : 1 - anim.t / AnimationTime;
            SetLengthOf(*anim.row, anim.length * fraction, fraction);
            ++i;
            continue;
        }
        // Copied because the erase invalidates the reference. The index is not advanced, since the
        // next entry moves into this slot.
        const RowAnim done = anim;
        mAnims.erase(mAnims.begin() + static_cast<std::ptrdiff_t>(i));
        if (done.adding) {
            SetLengthOf(*done.row, done.length, 1);
            // SetLengthOf leaves the z scale at 0; this restores full scale on all three axes.
            done.row->transform().SetLocalScale(glm::vec3(1));
        } else {
            SetLengthOf(*done.row, 0, 0);
            Detach(*done.row);
        }
    }
}
