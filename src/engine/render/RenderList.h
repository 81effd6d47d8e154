#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// Every live instance of one render component type, in creation order, so the renderer walks
// its cameras, renderers and lights without searching the scene each frame. Instances add
// themselves when they wake (first attached to an active object) and remove themselves when
// destroyed; the renderer filters by scene and by active state as it walks.
template <class T>
class RenderList {
public:
    static const std::vector<T*>& All() { return Items(); }
    static void Add(T* item) { Items().push_back(item); }
    static void Remove(T* item) { std::erase(Items(), item); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

} // namespace engine
