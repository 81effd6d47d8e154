#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <utility>

// A map that walks its entries in the order their keys were first added. Table rows and row
// caches use it because the lookups scan rows "in file order": replacing the value of a key
// keeps the key's original place. Entries live in a deque, so references to values stay valid
// while more entries are added. Nothing is ever removed except by Clear.
template <class K, class V>
class InsertionOrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::deque<Entry>::const_iterator;

    // Adds the entry unless the key is present; false (and the map unchanged) when it is.
    bool TryAdd(const K& key, V value) {
        if (mIndex.count(key) != 0) return false;
        mIndex.emplace(key, mEntries.size());
        mEntries.emplace_back(key, std::move(value));
        return true;
    }

    // Adds the entry, or replaces the value of a present key in its original place.
    void Set(const K& key, V value) {
        if (V* present = Find(key)) {
            *present = std::move(value);
            return;
        }
        TryAdd(key, std::move(value));
    }

    V* Find(const K& key) {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mEntries[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mEntries[it->second].second;
    }
    bool Contains(const K& key) const { return mIndex.count(key) != 0; }

    std::size_t Size() const { return mEntries.size(); }
    bool Empty() const { return mEntries.empty(); }
    void Clear() {
        mEntries.clear();
        mIndex.clear();
    }

    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }

private:
    std::deque<Entry> mEntries;            // insertion order
    std::map<K, std::size_t> mIndex;       // key -> position in mEntries
};
