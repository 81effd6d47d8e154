/*
 * Adds up frame time while enabled, running the action at most once per Tick however long the
 * frame.
 */
#include "framework/timing/CountDown.h"

#include "engine/core/Time.h"

namespace Tansy {

CountDown::CountDown(float target, std::function<void()> action, std::string name)
    : mTargetTime(target), mAction(std::move(action)), mName(std::move(name)) {}

void CountDown::Tick() {
    if (!mEnable) return;
    _mCurTime += engine::Time::deltaTime();
    if (_mCurTime >= mTargetTime) {
        // Zeroed first, so changes the action makes to the timer survive.
        _mCurTime = 0;
        if (mAction) mAction();
    }
}

} // namespace Tansy
