/*
 * Checks a binary heap that pops the smallest item first, including the exact order of items with
 * equal keys. Labels play no part in the ordering, so a string of popped labels shows how ties
 * were settled. Ties do not leave in push order, but the expected strings fix their order, so a
 * change in how the heap moves items shows here even if the keys still come out sorted.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/sim/HeapQueue.h"

using Tansy::HeapQueue;

namespace {

// A key that compares, and a label that tells equal keys apart in the pop order.
struct Item {
    int mKey;
    char mLabel;
    // Compares keys only, and without subtracting them, which could overflow. Equality below also
    // takes the label into account.
    int CompareTo(const Item& other) const { return mKey < other.mKey ? -1 : (mKey > other.mKey ? 1 : 0); }
    bool operator==(const Item&) const = default;
};

std::string PopAll(HeapQueue<Item>& queue) {
    std::string labels;
    while (!queue.IsEmpty()) labels += queue.Pop().mLabel;
    return labels;
}

void ExpectHeapOrder(const HeapQueue<Item>& queue) {
    const auto& items = queue.Items();
    // The parent of index i is (i - 1) / 2, so index 5 is checked against index 2. An empty or
    // single-item heap has no pair to check.
    for (std::size_t i = 1; i < items.size(); ++i) {
        EXPECT_LE(items[(i - 1) / 2].mKey, items[i].mKey) << "at index " << i;
    }
}

TEST(HeapQueueTest, EqualKeysPopInTheHeapsOwnOrder) {
    struct Case {
        std::vector<std::pair<int, char>> pushes;
        const char* pops;
    };
    // ACBD fits a pop that moves the last item to the root and sinks it past equal children, right
    // one first: A B C D loses A and becomes C B D, then B D.
    const std::vector<Case> cases = {
        {{{0, 'A'}, {0, 'B'}, {0, 'C'}, {0, 'D'}}, "ACBD"},
        {{{0, 'A'}, {0, 'B'}, {0, 'C'}, {0, 'D'}, {0, 'E'}}, "ACEBD"},
        {{{0, 'A'}, {0, 'B'}, {0, 'C'}, {0, 'D'}, {0, 'E'}, {0, 'F'}, {0, 'G'}, {0, 'H'}}, "ACGFHEBD"},
        {{{2, 'A'}, {1, 'B'}, {2, 'C'}, {1, 'D'}, {2, 'E'}, {1, 'F'}}, "BFDCAE"},
        {{{1, 'A'}, {0, 'B'}, {1, 'C'}, {1, 'D'}, {0, 'E'}, {1, 'F'}, {0, 'G'}}, "BGEFCAD"},
        {{{3, 'A'}, {1, 'B'}, {2, 'C'}}, "BCA"},
        {{{5, 'A'}}, "A"},
    };
    for (const Case& c : cases) {
        HeapQueue<Item> queue;
        std::string pushed;
        for (auto [key, label] : c.pushes) {
            queue.Push({key, label});
            pushed += label;
        }
        SCOPED_TRACE(pushed);
        ExpectHeapOrder(queue);
        EXPECT_EQ(PopAll(queue), c.pops);
    }
}

TEST(HeapQueueTest, InterleavedPushesAndPopsKeepTheTieOrder) {
    HeapQueue<Item> queue;
    std::string pops;
    queue.Push({0, 'A'});
    queue.Push({0, 'B'});
    queue.Push({0, 'C'});
    pops += queue.Pop().mLabel;
    queue.Push({0, 'D'});
    queue.Push({0, 'E'});
    pops += queue.Pop().mLabel;
    pops += queue.Pop().mLabel;
    queue.Push({0, 'F'});
    pops += PopAll(queue);
    EXPECT_EQ(pops, "ABDCEF");
}

TEST(HeapQueueTest, PeekCountContainsAndClear) {
    HeapQueue<Item> queue;
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.Count(), 0);
    queue.Push({4, 'A'});
    queue.Push({2, 'B'});
    queue.Push({9, 'C'});
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.Peek().mLabel, 'B');
    EXPECT_EQ(queue.First().mLabel, 'B');
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_TRUE(queue.Contains({9, 'C'}));
    // Contains uses full equality, so a matching key with another label is not found.
    EXPECT_FALSE(queue.Contains({9, 'D'}));
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(HeapQueueTest, PlainValuesCompareWithLessThan) {
    HeapQueue<double> queue;
    for (double value : {3.5, -1.0, 8.25, 0.0, 3.5}) queue.Push(value);
    std::vector<double> popped;
    while (!queue.IsEmpty()) popped.push_back(queue.Pop());
    EXPECT_EQ(popped, (std::vector<double>{-1.0, 0.0, 3.5, 3.5, 8.25}));
}

TEST(HeapQueueTest, RemovingAnyItemKeepsTheHeapOrder) {
    const std::vector<int> keys = {7, 3, 9, 1, 4, 8, 2, 6, 5, 0, 3, 7};
    for (std::size_t removed = 0; removed < keys.size(); ++removed) {
        SCOPED_TRACE(removed);
        HeapQueue<Item> queue;
        for (std::size_t i = 0; i < keys.size(); ++i) queue.Push({keys[i], static_cast<char>('a' + i)});
        // Copied because RemoveAt changes the array. The index is a place in the heap, not in
        // keys, and the unique labels let Contains tell this item from another with the same key,
        // as with 3 and 7.
        const Item gone = queue.Items()[removed];
        EXPECT_EQ(queue.RemoveAt(removed), gone);
        ExpectHeapOrder(queue);
        EXPECT_FALSE(queue.Contains(gone));
        // Lies below the smallest key, 0, so the first comparison holds.
        int previous = -1;
        while (!queue.IsEmpty()) {
            const int key = queue.Pop().mKey;
            EXPECT_LE(previous, key);
            previous = key;
        }
    }
}

} // namespace
