/*
 * Writes small files, has them read ahead with Start and checks what Take hands out for each path.
 * The prefetcher keeps its files in static state, so the fixture resets it around each test.
 */
#include "engine/core/FilePrefetch.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::FilePrefetch;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class FilePrefetchTest : public ::testing::Test {
protected:
    void SetUp() override { FilePrefetch::Reset(); }
    void TearDown() override { FilePrefetch::Reset(); }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    TempDir dir;
};

TEST_F(FilePrefetchTest, EachFileReadAheadIsHandedOutOnceToTheFirstWhoAsks) {
    const auto atlas = Write("atlas.rgba", std::string(100000, 'a'));
    const auto font = Write("font.sdf", "font bytes");
    const auto empty = Write("empty.bin", "");
    const auto later = Write("later.txt", "not read ahead");
    // The missing file stands in the middle of the list, so it must not keep the ones after it
    // from being read.
    FilePrefetch::Start({font, dir / "missing.bin", atlas, empty});

    // In any order, by the path as the loader spells it.
    EXPECT_EQ(FilePrefetch::Take(dir / "." / "atlas.rgba"), Bytes(std::string(100000, 'a')));
    EXPECT_EQ(FilePrefetch::Take(font), Bytes("font bytes"));
    // An empty file is still a hit: Take returns a value with no bytes in it, unlike the empty
    // optional for a miss.
    EXPECT_EQ(FilePrefetch::Take(empty), std::vector<std::uint8_t>{});
    // Once only, and never for files it was not asked for or that are not there.
    EXPECT_FALSE(FilePrefetch::Take(font));
    EXPECT_FALSE(FilePrefetch::Take(later));
    EXPECT_FALSE(FilePrefetch::Take(dir / "missing.bin"));
}

TEST_F(FilePrefetchTest, ANewStartDropsWhatTheLastOneReadAndNobodyTook) {
    const auto first = Write("first.bin", "first");
    const auto second = Write("second.bin", "second");
    FilePrefetch::Start({first});
    FilePrefetch::Start({second});
    EXPECT_FALSE(FilePrefetch::Take(first));
    EXPECT_EQ(FilePrefetch::Take(second), Bytes("second"));
    FilePrefetch::Start({first});
    // Reset drops files as a new Start does, even those nobody has taken.
    FilePrefetch::Reset();
    EXPECT_FALSE(FilePrefetch::Take(first));
}

} // namespace
