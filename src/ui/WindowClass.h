#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"

#include <string>

class BaseWindow;

// What the window manager needs to know of a window class: its name (the window's name, and
// "Win_" + it names the template and the object) and how to put a window of the class on an
// object whose template carries none.
struct WindowClass {
    const std::string& name;
    BaseWindow& (*addTo)(engine::GameObject& object);
};

// The one descriptor of window class T.
template <class T>
const WindowClass& WindowClassOf() {
    static const WindowClass descriptor{engine::ShortTypeNameOf<T>(),
                                        [](engine::GameObject& object) -> BaseWindow& { return object.AddComponent<T>(); }};
    return descriptor;
}
