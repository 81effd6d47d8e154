#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutGroup.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class ScrollRect;
}

// A scrolling list of rows along one axis, on an object with a scroll area whose content is
// the first horizontal or vertical layout group below it. The content's length follows the
// rows, and rows grow in and shrink out over AnimationTime.
//
// Rows belong to the list from AddItem until they have left it: RemoveMethod then decides
// what becomes of them (by default they are destroyed). Destroy a row through the list.
class ListView : public engine::Component {
public:
    enum class Layout { Vertical = 0, Horizontal = 1 };

    // What happens to a row once it has left the list (after its remove animation).
    std::function<void(engine::GameObject&)> RemoveMethod;
    Layout _layout = Layout::Vertical;
    // Rows added without an index go first instead of last.
    bool NewElementOnTop = false;
    // Every row counts the length of the first row measured.
    bool FixedElementLength = true;
    // Seconds of the add and remove animations (game time); 0 or less: none.
    float AnimationTime = 0.2f;

    // The axis is the designer's choice made before the list looks up its content.
    explicit ListView(Layout layout = Layout::Vertical);

    const engine::RectOffset& Padding() const { return _padding; }
    void SetPadding(const engine::RectOffset& padding);
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);

    int ItemCount() const { return static_cast<int>(_items.size()); }
    // Index below 0: first or last as NewElementOnTop says; above ItemCount: cut to it (warned).
    void AddItem(engine::GameObject& item, int index = -1);
    void AddItemToTop(engine::GameObject& item) { AddItem(item, 0); }
    void AddItemToBottom(engine::GameObject& item) { AddItem(item, ItemCount()); }
    // False for a row not in the list (silently) or an index outside it (logged).
    bool RemoveItem(engine::GameObject& item);
    bool RemoveItem(int index);
    void RemoveTop(int count);
    void RemoveBottom(int count);
    // Removes every row, last first; the number it started with.
    int RemoveAllItems();
    engine::GameObject* GetItem(int index) const;
    engine::GameObject* FindItem(const std::function<bool(const engine::GameObject&)>& check) const;
    std::vector<engine::GameObject*> FindItems(const std::function<bool(const engine::GameObject&)>& check) const;
    // Scrolls to show a row (0 → start, ItemCount → end), or to a fraction of the way.
    void LocateTo(int index);
    void LocateTo(float percent);
    // Sorts the rows and gives each the child place of its list index.
    void Sort(const std::function<bool(const engine::GameObject&, const engine::GameObject&)>& less);

    // The content length along the axis, canvas units.
    float ContentLength() const;
    const std::vector<engine::GameObject*>& Items() const { return _items; }
    float ItemLength() const { return _itemLenght; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct RowAnim {
        engine::GameObject* row;
        float length;   // the row's full length on the axis
        float t;        // seconds played
        bool adding;
    };

    bool Vertical() const { return _layout == Layout::Vertical; }
    float LengthOf(const engine::GameObject& row) const;
    void SetLengthOf(engine::GameObject& row, float length, float axisScale);
    void ApplyToGroup();
    void RecomputeContentLength();
    void SetContentLength(float length);
    void ChangeContentByOneRow(engine::GameObject& row, float sign);
    void Detach(engine::GameObject& row);
    void StopAnim(const engine::GameObject& row);

    engine::ScrollRect* _scrollRect = nullptr;
    engine::HorizontalOrVerticalLayoutGroup* _content = nullptr;
    engine::RectOffset _padding;
    float _spacing = 0;
    float _itemLenght = -1;
    std::vector<engine::GameObject*> _items;
    std::vector<RowAnim> mAnims;
};
