#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A control's event (a click, a value change). Listeners are called in the order they were
// added, over the list as it stood when the call began: a listener added or removed by
// another listener takes effect from the next call.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    // 0 never names a listener.
    using ListenerId = std::uint32_t;

    ListenerId AddListener(Listener listener) {
        ListenerId id = mNextId++;
        mListeners.push_back({id, std::move(listener)});
        return id;
    }
    // False when no listener has that id (removed already, or never added).
    bool RemoveListener(ListenerId id) {
        return std::erase_if(mListeners, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    void RemoveAllListeners() { mListeners.clear(); }
    std::size_t listenerCount() const { return mListeners.size(); }

    void Invoke(Args... args) {
        if (mListeners.empty()) return;
        std::vector<Entry> snapshot = mListeners;
        for (Entry& e : snapshot) e.listener(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> mListeners;
    ListenerId mNextId = 1;
};

} // namespace engine
