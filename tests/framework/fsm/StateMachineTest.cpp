/*
 * Tests a state machine that finds its handlers by name, built from the state's name and a hook
 * such as "_EnterState". SetCurrentState runs the old state's exit and then the new state's enter
 * handler, while StateUpdate runs the current state's update between two global hooks. The Machine
 * helper logs handler calls and name lookups, so tests can compare their exact order.
 */
#include "engine/core/Time.h"
#include "framework/fsm/SXStateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class BallState { None = 0, Queue = 1, Physic = 2, Fly = 4 };
// These strings are the first half of the handler names, so renaming one here without the matching
// Handle call would leave that handler unused.
constexpr auto EnumNamesOf(BallState) {
    return MakeEnumNames<BallState>({{BallState::None, "None"},
                                     {BallState::Queue, "Queue"},
                                     {BallState::Physic, "Physic"},
                                     {BallState::Fly, "Fly"}});
}

// Registers handlers for some hooks only. The gaps, such as Queue_SuperUpdate, show that a state
// without a handler for a hook is simply passed over.
class Machine : public Tansy::SXPureStateMachine<BallState> {
public:
    Machine() {
        Handle("Queue_EnterState");
        Handle("Queue_ExitState");
        Handle("Physic_ExitState");
        Handle("Fly_EnterState");
        Handle("Fly_SuperUpdate");
    }
    std::vector<std::string> calls;
    // Mutable because FindHandler is const but still has to record the name it was asked for.
    mutable std::vector<std::string> lookups;

protected:
    void EarlyGlobalSuperUpdate() override { calls.push_back("early"); }
    void LateGlobalSuperUpdate() override { calls.push_back("late"); }
    std::function<void()> FindHandler(const std::string& name) const override {
        lookups.push_back(name);
        return SXPureStateMachine::FindHandler(name);
    }

private:
    void Handle(const std::string& name) {
        // The name is copied into the lambda because the parameter is a reference that ends with
        // this call. The captured this ties the handlers to this one object.
        RegisterHandler(name, [this, name] {
            std::string seen = name + " current=" + ToString(*currentState());
            // There is no previous state during the first transition, so the "last=" part is left
            // out then.
            if (previousState()) seen += " last=" + ToString(*previousState());
            calls.push_back(seen);
        });
    }
};

TEST(StateMachineTest, ReenteringAStateRunsExitThenEnter) {
    Machine m;
    m.StateUpdate();  // no state yet: only the global hooks
    m.SetCurrentState(BallState::Queue);
    m.StateUpdate();
    // Setting the state that is already current is a full transition, not a no-op: Queue leaves
    // and enters again with itself as the previous state.
    m.SetCurrentState(BallState::Queue);
    EXPECT_EQ(m.calls, (std::vector<std::string>{"early", "late", "Queue_EnterState current=Queue", "early", "late",
                                                 "Queue_ExitState current=Queue last=Queue",
                                                 "Queue_EnterState current=Queue last=Queue"}));
}

TEST(StateMachineTest, ExitSeesTheNewStateAndUpdateRunsTheNewHandler) {
    Machine m;
    m.SetCurrentState(BallState::Physic);
    m.calls.clear();
    m.SetCurrentState(BallState::Fly);
    m.StateUpdate();
    // The current state is switched before the exit handler runs, so Physic's exit already reads
    // Fly as current and finds its own state in previousState.
    EXPECT_EQ(m.calls, (std::vector<std::string>{"Physic_ExitState current=Fly last=Physic",
                                                 "Fly_EnterState current=Fly last=Physic", "early",
                                                 "Fly_SuperUpdate current=Fly last=Physic", "late"}));
}

TEST(StateMachineTest, HandlersAreLookedUpOncePerState) {
    Machine m;
    for (int i = 0; i < 3; ++i) {
        m.SetCurrentState(BallState::Queue);
        m.SetCurrentState(BallState::Physic);
    }
    // Six transitions cause six lookups, three for each state on its first entry. Physic has no
    // update or enter handler, so failed lookups must be remembered too. SuperUpdate is looked up
    // although StateUpdate is not called.
    EXPECT_EQ(m.lookups, (std::vector<std::string>{"Queue_SuperUpdate", "Queue_EnterState", "Queue_ExitState",
                                                   "Physic_SuperUpdate", "Physic_EnterState", "Physic_ExitState"}));
}

// Balls leave Physic from inside its own update: the handler that runs must outlive the
// transition it makes, including the first lookups of the state it moves to.
TEST(StateMachineTest, AnUpdateThatChangesStateFinishesItself) {
    struct Leaving : Tansy::SXPureStateMachine<BallState> {
        Leaving() {
            // The 64 characters exceed the inline buffer of the common string implementations, so
            // the note sits on the heap. Reading its size after the transition relies on the
            // running handler still being alive.
            RegisterHandler("Physic_SuperUpdate", [this, note = std::string(64, 'x')] {
                SetCurrentState(BallState::Fly);
                trail.push_back(note.size());
            });
        }
        std::vector<std::size_t> trail;
    } m;
    m.SetCurrentState(BallState::Physic);
    m.StateUpdate();
    EXPECT_EQ(m.currentState(), BallState::Fly);
    // Braces make this a list with the single element 64, not 64 elements.
    EXPECT_EQ(m.trail, std::vector<std::size_t>{64});
    m.StateUpdate();  // Fly has no update: nothing more
    EXPECT_EQ(m.trail.size(), 1u);
}

TEST(StateMachineTest, TransitionRemembersWhenItHappened) {
    struct Timed : Tansy::SXPureStateMachine<BallState> {
        float entered() const { return timeEnteredState; }
    } m;
    // The clock is static, so it is reset before a frame is begun at a known time.
    engine::Time::Reset();
    engine::Time::BeginFrame(0.5);
    m.SetCurrentState(BallState::Queue);
    EXPECT_FLOAT_EQ(m.entered(), 0.5f);
}

} // namespace
