/*
 * Saves values through the static LocalSave calls and looks at the raw entries through Store(),
 * the store the fixture binds beneath them. Some tests write the raw entry first and read it
 * through LocalSave, which shows how it treats content it would not have written itself.
 */
#include "framework/persist/LocalSave.h"

#include "framework/persist/PersistTest.h"

using namespace Tansy;

namespace {

struct WorldId {
    int number;
};

} // namespace

// A specialization of an fmt template cannot sit in the unnamed namespace, so that one is closed
// and reopened around it. Parsing is inherited from the int formatter; WorldId{3} formats as
// World3.
template <>
struct fmt::formatter<WorldId> : fmt::formatter<int> {
    auto format(const WorldId& id, format_context& ctx) const {
        return fmt::format_to(ctx.out(), "World{}", id.number);
    }
};

namespace {

using LocalSaveTest = PersistTest;

TEST_F(LocalSaveTest, DoublesAndLongsUseTheirTextForms) {
    EXPECT_EQ(LocalSave::GetDouble("d", 0.1 + 0.2), 0.1 + 0.2);  // absent: the value as given, not rounded
    LocalSave::SetDouble("d", 0.1 + 0.2);
    EXPECT_EQ(Store().GetString("d"), "0.3");
    EXPECT_EQ(LocalSave::GetDouble("d", 7), 0.3);
    Store().SetString("d", "not a number");
    // The default covers a missing entry only: unreadable text gives 0, not 7.
    EXPECT_EQ(LocalSave::GetDouble("d", 7), 0);

    EXPECT_EQ(LocalSave::GetLong("l", -4), -4);
    // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal.
    LocalSave::SetLong("l", -9223372036854775807 - 1);
    EXPECT_EQ(Store().GetString("l"), "-9223372036854775808");
    EXPECT_EQ(LocalSave::GetLong("l", 1), INT64_MIN);
    Store().SetString("l", "12abc");
    EXPECT_EQ(LocalSave::GetLong("l", 1), 0);
}

TEST_F(LocalSaveTest, BoolsAreOneOrZero) {
    EXPECT_TRUE(LocalSave::GetBool("b", true));
    EXPECT_FALSE(LocalSave::GetBool("b", false));
    LocalSave::SetBool("b", true);
    EXPECT_EQ(Store().GetInt("b"), 1);
    Store().SetInt("b", 2);
    // The stored 2 gives false even though the default is true.
    EXPECT_FALSE(LocalSave::GetBool("b", true));
}

TEST_F(LocalSaveTest, AnyFormattableKeyNamesItsEntryByItsText) {
    LocalSave::SetInt(42, 7);
    LocalSave::SetInt(WorldId{3}, 9);
    EXPECT_EQ(Store().GetInt("42"), 7);
    EXPECT_EQ(Store().GetInt("World3"), 9);
    EXPECT_EQ(LocalSave::GetInt(WorldId{3}, 0), 9);
    EXPECT_EQ(LocalSave::GetInt(WorldId{4}, -1), -1);
    EXPECT_EQ(LocalSave::GetInt("42"), 7);
}

TEST_F(LocalSaveTest, PlainEntriesPassThrough) {
    LocalSave::SetFloat("f", 2.5f);
    LocalSave::SetString("s", "text");
    EXPECT_EQ(LocalSave::GetFloat("f", 0), 2.5f);
    EXPECT_EQ(LocalSave::GetString("s", ""), "text");
    EXPECT_EQ(LocalSave::TryGetString("f"), std::nullopt);
    EXPECT_TRUE(LocalSave::HasKey("s"));
    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey("s"));
    EXPECT_EQ(LocalSave::GetString("s", "gone"), "gone");
}

} // namespace
