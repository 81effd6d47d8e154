/*
 * Races the main thread against the worker that delivers Firebase's answer, and checks that events
 * sent around that moment arrive exactly once. Each round resets the manager, starts it and at
 * once sends named events through its three entry points. After the last round the received names
 * are sorted back by round, and each list must equal the order that some hand-over point would
 * produce.
 */
#include "sdk/SdkTestSupport.h"

#include "engine/services/Firebase.h"
#include "sdk/analytics/FirebaseMgr.h"

#include <map>
#include <thread>

namespace {

using Zephra::Bundles::Internal::Analytics::EventProperties;
using Zephra::Bundles::Internal::Analytics::FirebaseMgr;

class FirebaseHandOverTest : public sdktest::SdkTest {};

// The events of one round, in the order the main thread sent them, by kind.
struct Sent {
    enum class Kind { Name, Map, Parameters };
    std::string name;
    Kind kind;
};

// What Firebase must have received when the answer landed after the first `queued` events:
// the queued ones grouped by kind (names, maps, parameter arrays), each group in order, then
// the rest as sent.
std::vector<std::string> ExpectedOrder(const std::vector<Sent>& sent, std::size_t queued) {
    std::vector<std::string> order;
    // With events e0 to e5 cycling through the three kinds and queued = 5, the result is e0, e3,
    // e1, e4, e2, e5. queued must not exceed sent.size(), because sent[i] does no range check.
    for (Sent::Kind kind : {Sent::Kind::Name, Sent::Kind::Map, Sent::Kind::Parameters})
        for (std::size_t i = 0; i < queued; ++i)
            if (sent[i].kind == kind) order.push_back(sent[i].name);
    for (std::size_t i = queued; i < sent.size(); ++i) order.push_back(sent[i].name);
    return order;
}

TEST_F(FirebaseHandOverTest, EventsSentWhileTheAnswerLandsAreNeitherLostNorDoubled) {
    constexpr int kRounds = 200;
    constexpr int kEvents = 12;
    engine::FirebaseStandIn answerAtOnce;
    answerAtOnce.answerMilliseconds = 0;
    engine::ServiceParameters parameters{{"n", std::int64_t{1}}};
    EventProperties map{{"k", "v"}};

    std::vector<std::vector<Sent>> rounds(kRounds);
    for (int round = 0; round < kRounds; ++round) {
        FirebaseMgr::Instance().ResetState();
        engine::Firebase::Configure(answerAtOnce);
        FirebaseMgr::Instance().Init();  // the worker answers while the loop below sends
        for (int i = 0; i < kEvents; ++i) {
            Sent sent{"r" + std::to_string(round) + "e" + std::to_string(i), static_cast<Sent::Kind>(i % 3)};
            switch (sent.kind) {
            case Sent::Kind::Name: FirebaseMgr::Instance().TrackEvent(sent.name, nullptr); break;
            case Sent::Kind::Map: FirebaseMgr::Instance().TrackEvent(sent.name, &map); break;
            case Sent::Kind::Parameters: FirebaseMgr::Instance().Log_Event_2(sent.name, &parameters); break;
            }
            rounds[round].push_back(sent);
            // Gives the worker a chance to run after events 3, 7 and 11, so that the answer may
            // land mid-loop.
            if (i % 4 == 3) std::this_thread::yield();
        }
        engine::Firebase::WaitForAnswers();
        ASSERT_TRUE(FirebaseMgr::Instance().isInit());
        ASSERT_TRUE(FirebaseMgr::Instance().storedEvent().empty());
        ASSERT_TRUE(FirebaseMgr::Instance().storedComplexEvent().empty());
        ASSERT_TRUE(FirebaseMgr::Instance().storedParameterEvent().empty());
    }

    std::map<int, std::vector<std::string>> received;
    // For "r17e4" stoi reads 17 and stops at the e, which gives the round.
    for (const std::string& name : Names("Firebase")) received[std::stoi(name.substr(1))].push_back(name);
    int landedMidway = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::vector<std::string>& got = received[round];
        bool matches = false;
        // Splits 0 to 3 read alike, because the first three events are one of each kind; the loop
        // takes the smallest that fits.
        for (std::size_t queued = 0; queued <= rounds[round].size() && !matches; ++queued) {
            matches = got == ExpectedOrder(rounds[round], queued);
            if (matches && queued > 0 && queued < rounds[round].size()) ++landedMidway;
        }
        EXPECT_TRUE(matches) << "round " << round << " received " << got.size() << " of " << kEvents;
    }
    // Only recorded, since thread timing decides it and a run without such a round is still valid.
    RecordProperty("roundsWhereTheAnswerLandedMidway", landedMidway);
}

} // namespace
