#pragma once

#include "engine/core/Component.h"

// Base of interface parts that are not windows (a panel shown and hidden inside a window):
// one initialisation, and show/hide hooks that follow the object's active flag.
class LifeCycleBehaviour : public engine::Component {
public:
    bool mIsInit = false;
    bool mIsShow = false;

    // Runs OnInit() once.
    void CallInit();
    // Activates the object and runs OnShow(); a second Show() warns but shows again.
    void Show();
    // Deactivates the object and runs OnHide().
    void Hide();

protected:
    virtual void OnInit() {}
    virtual void OnShow() {}
    virtual void OnHide() {}

    void Start() override;
};
