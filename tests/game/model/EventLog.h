/*
 * Turns typed bus events into text so that a test can compare a whole sequence with a list of
 * strings. The constructor registers a listener per event type, each formats its event and passes
 * the line to Add, and the destructor unregisters them. Tests build the log after their setup, or
 * before a restart whose events they want, and read it through Take or Count.
 */
#pragma once

// Records the model's bus events as short lines ("AddHero 1 0"), in broadcast order.

#include "framework/events/AppEvents.h"
#include "framework/events/BoostEvents.h"
#include "framework/events/CurrencyEvents.h"
#include "framework/events/EventManager.h"
#include "framework/events/FactoryEvents.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace model_test {

class EventLog {
public:
    // The log's own address is the listener key, the same one the destructor removes by. The line
    // formats are compared literally in the tests, so changing one here breaks their expected
    // strings.
    EventLog() {
        using Tansy::EventManager;
        EventManager::AddListener<LGEventAddHero>(
            this, [this](const LGEventAddHero& e) { Add(fmt::format("AddHero {} {}", e.mFactoryID, e.mHeroID)); });
        // The factory, the new ball, then the merged balls: "MergeHero 1 1 [1,2,3]" is ball 1 made
        // from balls 1, 2 and 3.
        EventManager::AddListener<LGEventMergeHero>(this, [this](const LGEventMergeHero& e) {
            Add(fmt::format("MergeHero {} {} [{}]", e.mFactoryID, e.mNewHeroID, fmt::join(e.mDelHeroIds, ",")));
        });
        // The flag prints as true or false: "ReloadHero 1 0 true" for an upgraded ball, false for
        // a removed one.
        EventManager::AddListener<LGEventReloadHero>(this, [this](const LGEventReloadHero& e) {
            Add(fmt::format("ReloadHero {} {} {}", e.mFactoryID, e.mHeroID, e.mIsCreate));
        });
        EventManager::AddListener<LGEventReloadLayout>(
            this, [this](const LGEventReloadLayout& e) { Add(fmt::format("ReloadLayout {}", e.mFactoryID)); });
        EventManager::AddListener<LGEventFactoryUnlock>(
            this, [this](const LGEventFactoryUnlock& e) { Add(fmt::format("FactoryUnlock {}", e.mFactoryID)); });
        EventManager::AddListener<LGEventFloorUnlock>(this, [this](const LGEventFloorUnlock& e) {
            Add(fmt::format("FloorUnlock {} {}", e.mFactoryID, e.mFloorID));
        });
        EventManager::AddListener<LGEventUpgradeAttr>(this, [this](const LGEventUpgradeAttr&) { Add("UpgradeAttr"); });
        EventManager::AddListener<LGEventReportEvent>(
            this, [this](const LGEventReportEvent& e) { Add("Report " + e.mReportType); });
        EventManager::AddListener<LGEventProfitOpen>(
            this, [this](const LGEventProfitOpen& e) { Add(fmt::format("ProfitOpen {}", e.mIsOpen)); });
        EventManager::AddListener<LGEventSpeedBoostOpen>(
            this, [this](const LGEventSpeedBoostOpen& e) { Add(fmt::format("BoostOpen {}", e.mIsOpen)); });
        EventManager::AddListener<LGEventAutoCollectOpen>(
            this, [this](const LGEventAutoCollectOpen& e) { Add(fmt::format("AutoCollectOpen {}", e.mIsOpen)); });
        EventManager::AddListener<LGEventAutoCollectTrigger>(
            this, [this](const LGEventAutoCollectTrigger&) { Add("AutoCollectTrigger"); });
        // New balance, old balance, difference: spending 50 of 120 gives "CoinChange 70 120 -50".
        EventManager::AddListener<LGCoinChange>(this, [this](const LGCoinChange& e) {
            Add(fmt::format("CoinChange {} {} {}", e.mNewVal, e.mOldVal, e.mChangeVal));
        });
        EventManager::AddListener<LGCoinOptChange>(this, [this](const LGCoinOptChange&) { Add("CoinOptChange"); });
    }
    // The listeners capture this, so a copy would receive nothing while the original went on
    // recording. Deleting the copy also rules out an implicit move.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    // Must mirror the constructor: a listener left registered would write into a destroyed log at
    // the next broadcast of its type.
    ~EventLog() {
        using Tansy::EventManager;
        EventManager::RemoveListener<LGEventAddHero>(this);
        EventManager::RemoveListener<LGEventMergeHero>(this);
        EventManager::RemoveListener<LGEventReloadHero>(this);
        EventManager::RemoveListener<LGEventReloadLayout>(this);
        EventManager::RemoveListener<LGEventFactoryUnlock>(this);
        EventManager::RemoveListener<LGEventFloorUnlock>(this);
        EventManager::RemoveListener<LGEventUpgradeAttr>(this);
        EventManager::RemoveListener<LGEventReportEvent>(this);
        EventManager::RemoveListener<LGEventProfitOpen>(this);
        EventManager::RemoveListener<LGEventSpeedBoostOpen>(this);
        EventManager::RemoveListener<LGEventAutoCollectOpen>(this);
        EventManager::RemoveListener<LGEventAutoCollectTrigger>(this);
        EventManager::RemoveListener<LGCoinChange>(this);
        EventManager::RemoveListener<LGCoinOptChange>(this);
    }

    // The lines recorded so far, which are then forgotten.
    std::vector<std::string> Take() { return std::exchange(mLines, {}); }
    // Matches the full line, so an event with arguments has to be given with them.
    std::size_t Count(const std::string& line) const { return std::count(mLines.begin(), mLines.end(), line); }

private:
    void Add(std::string line) { mLines.push_back(std::move(line)); }
    std::vector<std::string> mLines;
};

} // namespace model_test
