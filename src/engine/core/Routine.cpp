#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <array>
#include <exception>
#include <mutex>
#include <new>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define GYRELL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define GYRELL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define GYRELL_POISON(p, n) ((void)(p), (void)(n))
#define GYRELL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {

// Free coroutine frames in size classes of kFrameGrain bytes up to kPooledFrameBytes; larger
// frames go straight to the heap. A freed block holds the next free block of its class in its
// first word; the rest stays poisoned for the address sanitizer while it waits, so a use after
// the end still shows. Routines run on the main thread; the lock only keeps a stray one on
// another thread safe.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kPooledFrameBytes = 2048;
struct FreeFrame {
    FreeFrame* next;
};
std::array<FreeFrame*, kPooledFrameBytes / kFrameGrain> gFreeFrames{};
std::mutex gFreeFramesLock;

std::size_t FrameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain - 1; }

Routine::Handle Innermost(Routine::Handle top) {
    Routine::Handle h = top;
    while (h.promise().child) h = h.promise().child;
    return h;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (size == 0 || size > kPooledFrameBytes) return ::operator new(size);
    const std::size_t c = FrameClass(size);
    {
        std::lock_guard<std::mutex> lock(gFreeFramesLock);
        if (FreeFrame* block = gFreeFrames[c]) {
            gFreeFrames[c] = block->next;
            GYRELL_UNPOISON(block + 1, (c + 1) * kFrameGrain - sizeof(FreeFrame));
            return block;
        }
    }
    return ::operator new((c + 1) * kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kPooledFrameBytes) {
        ::operator delete(frame);
        return;
    }
    const std::size_t c = FrameClass(size);
    auto* block = static_cast<FreeFrame*>(frame);
    std::lock_guard<std::mutex> lock(gFreeFramesLock);
    block->next = gFreeFrames[c];
    gFreeFrames[c] = block;
    GYRELL_POISON(block + 1, (c + 1) * kFrameGrain - sizeof(FreeFrame));
}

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
