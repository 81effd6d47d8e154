#pragma once

#include <functional>
#include <string>

namespace Tansy {

// A repeating timer ticked by its owner once per frame: every `mTargetTime` seconds of game
// time it runs its action. The time past the end of a period is dropped, not carried over.
class CountDown {
public:
    CountDown(float target, std::function<void()> action, std::string name = {});

    void Tick();
    void Reset() { _mCurTime = 0; }
    void Pause() { mEnable = false; }
    void Resume() { mEnable = true; }
    void Stop() {
        _mCurTime = 0;
        mEnable = false;
    }
    void Start() {
        _mCurTime = 0;
        mEnable = true;
    }
    // Starts a new period only when stopped; a running period goes on.
    void TryStart() {
        if (!mEnable) Start();
    }

    bool mEnable = true;
    float _mCurTime = 0;   // seconds into the current period
    float mTargetTime;     // period, seconds
    std::function<void()> mAction;
    std::string mName;
};

} // namespace Tansy
