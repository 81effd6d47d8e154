#pragma once

#include <concepts>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Tansy {

// Three-way comparison of heap items: negative, zero or positive. Items with a CompareTo
// member compare through it, pointers and smart pointers through their pointee's CompareTo,
// anything else through operator<.
template <class T>
struct HeapCompare {
    int operator()(const T& a, const T& b) const {
        if constexpr (requires { { a.CompareTo(b) } -> std::convertible_to<int>; }) {
            return a.CompareTo(b);
        } else if constexpr (requires { { a->CompareTo(*b) } -> std::convertible_to<int>; }) {
            return a->CompareTo(*b);
        } else {
            return a < b ? -1 : (b < a ? 1 : 0);
        }
    }
};

// A min-heap in an array: items[0] is the smallest, and for every i > 0 the item at
// (i - 1) / 2 compares less than or equal to the item at i. Items with equal keys come out in
// the order this exact algorithm yields, not in insertion order: four equal items pushed as
// A, B, C, D pop as A, C, B, D. The scheduled queue depends on that order.
template <class T, class Compare = HeapCompare<T>>
class HeapQueue {
public:
    HeapQueue() = default;
    explicit HeapQueue(Compare compare) : mCompare(std::move(compare)) {}

    int Count() const { return static_cast<int>(items.size()); }
    bool IsEmpty() const { return items.empty(); }

    // The smallest item, left in place. The queue must not be empty.
    const T& First() const { return Peek(); }
    const T& Peek() const {
        RequireItems("Peek");
        return items.front();
    }

    void Clear() { items.clear(); }
    // Empties the queue and hands its items to the caller.
    std::vector<T> TakeAll() { return std::exchange(items, {}); }

    // Linear search.
    bool Contains(const T& item) const
        requires std::equality_comparable<T>
    {
        for (const T& candidate : items) {
            if (candidate == item) return true;
        }
        return false;
    }

    void Push(T item) {
        items.push_back(std::move(item));
        SiftDown(0, items.size() - 1);
    }

    // Removes and returns the smallest item. The queue must not be empty.
    T Pop() {
        RequireItems("Pop");
        T last = std::move(items.back());
        items.pop_back();
        if (items.empty()) return last;
        T result = std::move(items.front());
        items.front() = std::move(last);
        SiftUp(0);
        return result;
    }

    // Removes and returns the item at `index` of Items(), keeping the heap order of the rest.
    T RemoveAt(std::size_t index) {
        if (index + 1 == items.size()) {
            T last = std::move(items.back());
            items.pop_back();
            return last;
        }
        T result = std::move(items[index]);
        items[index] = std::move(items.back());
        items.pop_back();
        SiftUp(index);
        SiftDown(0, index);
        return result;
    }

    // The array in heap order.
    const std::vector<T>& Items() const { return items; }

private:
    bool LessOrEqual(const T& a, const T& b) const { return mCompare(a, b) <= 0; }

    // Moves the item at `pos` towards the root while its parent compares greater, never past
    // `startPos`.
    void SiftDown(std::size_t startPos, std::size_t pos) {
        T item = std::move(items[pos]);
        while (pos > startPos) {
            const std::size_t parent = (pos - 1) / 2;
            if (LessOrEqual(items[parent], item)) break;
            items[pos] = std::move(items[parent]);
            pos = parent;
        }
        items[pos] = std::move(item);
    }

    // Moves the item at `pos` down to a leaf, always along the smaller child (the right one on
    // a tie), then back up to where it belongs below `pos`.
    void SiftUp(std::size_t pos) {
        const std::size_t count = items.size();
        const std::size_t startPos = pos;
        T item = std::move(items[pos]);
        std::size_t child = 2 * pos + 1;
        while (child < count) {
            if (child + 1 < count && LessOrEqual(items[child + 1], items[child])) ++child;
            items[pos] = std::move(items[child]);
            pos = child;
            child = 2 * pos + 1;
        }
        items[pos] = std::move(item);
        SiftDown(startPos, pos);
    }

    void RequireItems(const char* operation) const {
        if (items.empty()) {
            // A programmer's mistake: callers check IsEmpty() first.
            engine::Log::Error(std::string("HeapQueue.") + operation + " on an empty queue");
            std::abort();
        }
    }

    std::vector<T> items;
    [[no_unique_address]] Compare mCompare;
};

} // namespace Tansy
