#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// A dictionary that a serialiser which stores arrays but not dictionaries can save: just
// before saving it copies itself into the parallel arrays m_keys and m_values, and just after
// loading it rebuilds itself from them. Entries enumerate in key order.
template <class TKey, class TValue, class TValueStorage>
class SerializableDictionaryBase : public std::map<TKey, TValue> {
public:
    using Map = std::map<TKey, TValue>;

    SerializableDictionaryBase() = default;
    explicit SerializableDictionaryBase(const Map& dict) : Map(dict) {}
    virtual ~SerializableDictionaryBase() = default;

    // Replaces the entries with those of `entries`, a range of key/value pairs; a key present
    // twice keeps its last value.
    template <class Range>
    void CopyFrom(const Range& entries) {
        this->clear();
        for (const auto& [key, value] : entries) {
            this->insert_or_assign(key, value);
        }
    }

    // Called by the serialiser before it saves: fills both arrays from the entries.
    void OnBeforeSerialize() {
        m_keys.emplace();
        m_values.emplace();
        m_keys->reserve(this->size());
        m_values->resize(this->size());
        std::size_t i = 0;
        for (const auto& [key, value] : static_cast<const Map&>(*this)) {
            m_keys->push_back(key);
            SetValue(*m_values, i, value);
            ++i;
        }
    }

    // Called by the serialiser after it loaded the arrays. Missing arrays, or arrays of
    // different lengths (a half-edited asset), leave the entries and the arrays as they are.
    // Otherwise the entries are rebuilt in array order, a repeated key keeping its later value,
    // and the arrays are dropped.
    void OnAfterDeserialize() {
        if (!m_keys || !m_values || m_keys->size() != m_values->size()) return;
        this->clear();
        for (std::size_t i = 0; i < m_keys->size(); ++i) {
            this->insert_or_assign((*m_keys)[i], GetValue(*m_values, i));
        }
        m_keys.reset();
        m_values.reset();
    }

    // Present only around serialisation.
    std::optional<std::vector<TKey>> m_keys;
    std::optional<std::vector<TValueStorage>> m_values;

protected:
    SerializableDictionaryBase(const SerializableDictionaryBase&) = default;
    SerializableDictionaryBase& operator=(const SerializableDictionaryBase&) = default;
    SerializableDictionaryBase(SerializableDictionaryBase&&) = default;
    SerializableDictionaryBase& operator=(SerializableDictionaryBase&&) = default;

    // Stores `value` into slot `i` of `storage` (sized already).
    virtual void SetValue(std::vector<TValueStorage>& storage, std::size_t i, const TValue& value) = 0;
    // Reads slot `i` of `storage` back.
    virtual TValue GetValue(const std::vector<TValueStorage>& storage, std::size_t i) const = 0;
};

// Wraps a value the serialiser cannot hold directly; a value storage class derives from it.
template <class T>
struct Storage {
    T data{};
};

// With TValueStorage left out, slots hold the values directly; otherwise each slot is a new
// TValueStorage (derived from Storage<TValue>) whose `data` holds the value.
template <class TKey, class TValue, class TValueStorage = TValue>
class SerializableDictionary : public SerializableDictionaryBase<TKey, TValue, TValueStorage> {
    static constexpr bool kDirect = std::is_same_v<TValue, TValueStorage>;
    static_assert(kDirect || std::is_base_of_v<Storage<TValue>, TValueStorage>,
                  "a value storage class derives from Storage<TValue>");

public:
    using Base = SerializableDictionaryBase<TKey, TValue, TValueStorage>;

    SerializableDictionary() = default;
    // Same entries as `dict`.
    explicit SerializableDictionary(const typename Base::Map& dict) : Base(dict) {}
    SerializableDictionary(const SerializableDictionary&) = default;
    SerializableDictionary& operator=(const SerializableDictionary&) = default;
    SerializableDictionary(SerializableDictionary&&) = default;
    SerializableDictionary& operator=(SerializableDictionary&&) = default;

protected:
    void SetValue(std::vector<TValueStorage>& storage, std::size_t i, const TValue& value) override {
        if constexpr (kDirect) {
            storage[i] = value;
        } else {
            TValueStorage slot;
            slot.data = value;
            storage[i] = std::move(slot);
        }
    }

    TValue GetValue(const std::vector<TValueStorage>& storage, std::size_t i) const override {
        if constexpr (kDirect) {
            return storage[i];
        } else {
            return storage[i].data;
        }
    }
};
