#pragma once

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/persist/CfgPublicData.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tansy;

// Every case starts with an empty in-memory preferences store bound for the keys and an empty
// key-name registry.
class PersistTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        CfgPublicData::Reset();
        mStore = engine::PrefsStore::InMemory();
        engine::PlayerPrefs::Bind(mStore.get());
    }
    void TearDown() override {
        engine::PlayerPrefs::Bind(nullptr);
        CfgPublicData::Reset();
        engine::Log::SetStderrEnabled(true);
    }

    engine::PrefsStore& Store() { return *mStore; }

    std::unique_ptr<engine::PrefsStore> mStore;
};
