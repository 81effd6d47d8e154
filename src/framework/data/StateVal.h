#pragma once

#include "engine/core/Log.h"
#include "framework/data/Subject.h"
#include "framework/persist/ChangeEvent.h"

#include <fmt/format.h>

#include <functional>
#include <vector>

namespace Tansy {

// A cached value computed from a bound expression, recomputed whenever an observed subject
// notifies or an observed key changes. It is a subject itself, so values can be chained.
// Every write notifies its observers; there is no equality test.
template <class T>
class StateVal : public Subject, public Observer {
public:
    using Expr = std::function<T()>;

    StateVal() = default;
    explicit StateVal(bool forceCompute) : mForceCompute(forceCompute) {}
    StateVal(const StateVal&) = delete;
    StateVal& operator=(const StateVal&) = delete;
    ~StateVal() override { Detach(); }

    StateVal& BindExpr(Expr expr) {
        mComputer = std::move(expr);
        return *this;
    }
    StateVal& BindInted(std::function<void()> action) {
        OnInited = std::move(action);
        return *this;
    }
    StateVal& Observe(Subject& subject) {
        subject.Register(this);
        mObserveredSubjects.push_back(&subject);
        return *this;
    }
    StateVal& Observe(ChangeEvent<>& changeEvent) {
        changeEvent.Subscribe(ListenerId::ForMember(this, &StateVal::ReCompute), [this] { ReCompute(); });
        mObserveredEvents.push_back(&changeEvent);
        return *this;
    }

    // The first read initialises; a forced value is computed on every read without notifying.
    // A read from inside the first computation (a chained value reading its source while the
    // source notifies it) sees the value so far instead of starting the computation again.
    const T& Val() {
        if (!inited && !mIniting) Init();
        if (mForceCompute) _val = ComputeVal();
        return _val;
    }
    void SetVal(T value) {
        _val = std::move(value);
        Notify();
    }

    void Init() {
        mIniting = true;
        ReCompute();
        mIniting = false;
        inited = true;
        if (OnInited) OnInited();
    }
    void ReCompute() override { SetVal(ComputeVal()); }

    virtual T ComputeVal() { return mComputer ? mComputer() : T{}; }

    // Stops observing everything; observers of this value stay registered.
    virtual void Dispose() {
        engine::Log::Info(fmt::format("Dispose StateVal mObserveredSubjects:{},mObserveredEvents:{}",
                                      mObserveredSubjects.size(), mObserveredEvents.size()));
        Detach();
    }

    bool IsInited() const { return inited; }

private:
    void Detach() {
        for (Subject* subject : mObserveredSubjects) subject->UnRegister(this);
        mObserveredSubjects.clear();
        for (ChangeEvent<>* event : mObserveredEvents)
            event->Unsubscribe(ListenerId::ForMember(this, &StateVal::ReCompute));
        mObserveredEvents.clear();
    }

    T _val{};
    Expr mComputer;
    std::function<void()> OnInited;
    bool inited = false;
    bool mIniting = false;
    bool mForceCompute = false;
    std::vector<ChangeEvent<>*> mObserveredEvents;
    std::vector<Subject*> mObserveredSubjects;
};

} // namespace Tansy
