#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <exception>
#include <string>

namespace engine {
namespace {

Routine::Handle Innermost(Routine::Handle top) {
    Routine::Handle h = top;
    while (h.promise().child) h = h.promise().child;
    return h;
}

} // namespace

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the frame goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitNextFrame) {
    wait = Wait::NextFrame;
    waitFrame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::GameTime;
    waitFrame = Time::frameCount();
    waitUntil = Time::timeAsDouble() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = Wait::RealTime;
    waitFrame = Time::frameCount();
    waitUntil = Time::unscaledTimeAsDouble() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitEndOfFrame) {
    wait = Wait::EndOfFrame;
    waitFrame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    waitFrame = Time::frameCount();
    predicate = std::move(w.predicate);
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& awaited) {
    Handle h = awaited.Release();
    if (!h) return {this, true};
    // The child runs at once up to its first wait; if it ends there, we go straight on.
    if (Step(h)) {
        h.destroy();
        return {this, true};
    }
    h.promise().parent = this;
    this->child = h;
    wait = Wait::Child;
    return {this, false};
}

bool Routine::IsReady(Handle top, bool endOfFrame) {
    const promise_type& p = Innermost(top).promise();
    if (endOfFrame) return p.wait == Wait::EndOfFrame && Time::frameCount() >= p.waitFrame;
    // Every wait but end-of-frame begins to count from the next frame on.
    if (Time::frameCount() <= p.waitFrame) return p.wait == Wait::None;
    switch (p.wait) {
    case Wait::None:
    case Wait::NextFrame: return true;
    case Wait::GameTime: return Time::timeAsDouble() >= p.waitUntil;
    case Wait::RealTime: return Time::unscaledTimeAsDouble() >= p.waitUntil;
    case Wait::Until: return p.predicate && p.predicate();
    case Wait::EndOfFrame:
    case Wait::Child: return false;
    }
    return false;
}

bool Routine::Step(Handle top) {
    Handle h = Innermost(top);
    for (;;) {
        promise_type& p = h.promise();
        p.wait = Wait::None;
        p.predicate = nullptr;
        h.resume();
        if (!h.done()) return false;
        if (h == top) return true;
        // The child has ended: the parent goes on in the same step.
        promise_type* parent = p.parent;
        Handle parentHandle = Handle::from_promise(*parent);
        parent->child = {};
        h.destroy();
        h = parentHandle;
        if (h.promise().wait != Wait::Child) return false;
    }
}

} // namespace engine
