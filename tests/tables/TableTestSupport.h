#pragma once

// Shared by the table tests: a small row class with one field of every reader kind, an
// enumeration it reads, and a fixture that resets what the tables keep class-wide.

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "tables/BaseRefDataMgr.h"
#include "tables/D2TableMgr.h"
#include "tables/RefBase.h"
#include "tables/RefFactory.h"
#include "tables/RefHero.h"
#include "tables/RefLayout.h"
#include "tables/TableEnum.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tables_test {

enum class Color { None = 0, Red = 1, Green = 2 };

} // namespace tables_test

template <>
struct TableEnum<tables_test::Color> {
    static constexpr TableEnumEntry<tables_test::Color> kEntries[] = {
        {tables_test::Color::None, "None"},
        {tables_test::Color::Red, "Red"},
        {tables_test::Color::Green, "Green"},
    };
};

namespace tables_test {

// Key "ID"; reads Name (string) and Color (enum). A row whose Name is "explode" fails with a
// failure of its own, as a row class's own checks may.
class RefProbe : public RefBase {
public:
    std::string GetFirstKeyName() const override { return "ID"; }
    void LoadByLine(const TableRow& value, int line) override {
        RefBase::LoadByLine(value, line);
        mId = GetInt("ID");
        mName = GetString("Name");
        if (mName == "explode") throw std::runtime_error("probe exploded");
        mColor = GetEnum<Color>("Color");
    }

    // Exposes the readers on a row set by hand.
    void Begin(const TableRow& row, int line = 5) { RefBase::LoadByLine(row, line); }

    int mId = 0;
    std::string mName;
    Color mColor = Color::None;
};

// Joins lines with LF; each line's cells are already TAB-joined.
inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

inline std::vector<std::string> Messages(const engine::LogCapture& capture) {
    std::vector<std::string> messages;
    for (const auto& line : capture.Lines()) messages.push_back(line.message);
    return messages;
}

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Time::Reset();
        engine::RoutineScheduler::Instance().Clear();
        BaseRefDataMgr::SetPendings(0);
        Gyrell::RefFactory::CacheMap().Clear();
        Gyrell::RefHero::CacheMap().Clear();
        Gyrell::RefLayout::CacheMap().Clear();
    }
    void TearDown() override { engine::RoutineScheduler::Instance().Clear(); }

    engine::LogCapture capture;
};

} // namespace tables_test
