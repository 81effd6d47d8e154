/*
 * Answers dependency checks from worker threads and passes events on to the analytics record. Each
 * check gets its own thread, which sleeps for the configured delay and then either answers or,
 * when a shutdown wakes it, leaves silently. Two separate mutexes are in play: one guards the list
 * of threads and the dropping flag, the other the configuration and the default-app flag.
 */
#include "engine/services/Firebase.h"

#include "engine/services/AnalyticsRecord.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr const char* kService = "Firebase";

// The worker threads of pending checks. Destroyed at program end, it drops and joins what is
// left, so no thread outlives the program's statics.
class Checks {
public:
    ~Checks() { DropAndJoin(); }

    void Start(FirebaseStandIn config, std::function<void(DependencyStatus)> onAnswer) {
        std::lock_guard lock(mMutex);
        mThreads.emplace_back([this, config, answer = std::move(onAnswer)] {
            {
                std::unique_lock wait(mMutex);
                auto delay = std::chrono::milliseconds(config.answerMilliseconds > 0 ? config.answerMilliseconds : 0);
                // The wait releases the mutex while sleeping and returns true only when dropping
                // was set, so a spurious wake-up neither answers nor quits early.
                if (mWake.wait_for(wait, delay, [this] { return mDropping; })) return;
            }
            // Runs after the lock is released, so the callback can start another check, which
            // takes the same mutex.
            if (answer) answer(config.dependencyStatus);
        });
    }

    void JoinAll() {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mMutex);
            // Taken out under the lock but joined without it, because workers need the mutex to
            // finish their wait.
            threads.swap(mThreads);
        }
        for (std::thread& t : threads) t.join();
    }

    void DropAndJoin() {
        {
            std::lock_guard lock(mMutex);
            mDropping = true;
        }
        mWake.notify_all();
        JoinAll();
        std::lock_guard lock(mMutex);
        // Cleared only after the join; earlier, a worker that had not yet woken could see false
        // and sleep on.
        mDropping = false;
    }

private:
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mDropping = false;
    std::vector<std::thread> mThreads;
};

Checks& PendingChecks() {
    static Checks checks;
    return checks;
}

struct FirebaseState {
    std::mutex mutex;
    FirebaseStandIn config;
    bool defaultApp = false;
};

FirebaseState& State() {
    static FirebaseState state;
    return state;
}

} // namespace

void Firebase::Configure(const FirebaseStandIn& config) {
    FirebaseState& s = State();
    std::lock_guard lock(s.mutex);
    s.config = config;
}

void Firebase::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer) {
    FirebaseStandIn config;
    {
        FirebaseState& s = State();
        std::lock_guard lock(s.mutex);
        config = s.config;
    }
    PendingChecks().Start(config, std::move(onAnswer));
}

void Firebase::WaitForAnswers() { PendingChecks().JoinAll(); }
void Firebase::Shutdown() { PendingChecks().DropAndJoin(); }

void Firebase::CreateDefaultApp() {
    FirebaseState& s = State();
    std::lock_guard lock(s.mutex);
    s.defaultApp = true;
}

bool Firebase::HasDefaultApp() {
    FirebaseState& s = State();
    std::lock_guard lock(s.mutex);
    return s.defaultApp;
}

void Firebase::LogEvent(std::string_view name) { AnalyticsRecord::Event(kService, name, {}); }

void Firebase::LogEvent(std::string_view name, std::string_view parameterName, std::string_view value) {
    AnalyticsRecord::Event(kService, name, {{std::string(parameterName), std::string(value)}});
}

void Firebase::LogEvent(std::string_view name, const ServiceParameters& parameters) {
    AnalyticsRecord::Event(kService, name, parameters);
}

void Firebase::ResetStandIn() {
    // Comes before the state lock: a running answer may call CreateDefaultApp, and joining it
    // while holding that lock would deadlock.
    Shutdown();
    FirebaseState& s = State();
    std::lock_guard lock(s.mutex);
    s.config = FirebaseStandIn{};
    s.defaultApp = false;
}

} // namespace engine
