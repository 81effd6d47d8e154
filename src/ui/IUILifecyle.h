#pragma once

// A part of a window that follows the window's opening and closing (a panel, a list of
// rows). The window calls these after its own hooks of the same name.
class IUILifecyle {
public:
    virtual ~IUILifecyle() = default;
    virtual void OnPreOpen() = 0;
    virtual void InitMsg() = 0;
    virtual void ClearMsg() = 0;
    virtual void OnPreClose() = 0;
    virtual void DestroyUI() = 0;
};
