#pragma once

// Runs once before the first scene loads.
class Init {
public:
    static constexpr int kRandomSeed = 2199032;
    // Seeds the engine's random generator, so every launch draws the same sequence.
    static void OnBeforeSceneLoadRuntimeMethod();
};
