#pragma once

#include "app/LaunchBase.h"
#include "framework/singleton/SXSingletonBehaviour.h"

// The launcher component of a game T: the scene-component singleton that brings the game up
// on its first frame and then drives every manager from its Update.
template <class T>
class Launch : public SXSingletonBehaviour<T>, public LaunchBase {
protected:
    void InitSingleton() override { LaunchAwake(); }
    void Start() override { LaunchFirstFrame(); }
    void Update() override { LaunchUpdate(); }
    void OnApplicationFocus(bool focus) override { LaunchFocus(focus); }
    void OnApplicationQuit() override { LaunchQuit(); }
};
