/*
 * Checks that each haptic request is recorded with its preset, its frame and the number of
 * controllers it reached, even when there is no controller to rumble.
 */
#include "InputFixture.h"

#include "engine/services/Haptics.h"

namespace {

using engine::HapticPreset;
using engine::Haptics;

class HapticsTest : public InputFixture {
protected:
    // The base SetUp has to run first: it resets the input and begins frame 1, which the recorded
    // frame numbers count from.
    void SetUp() override {
        InputFixture::SetUp();
        Haptics::Init();
    }
};

TEST_F(HapticsTest, EveryRequestIsRecordedInOrder) {
    Haptics::LightImpact();
    NextFrame();
    Haptics::MediumImpact();
    Haptics::Play(HapticPreset::HeavyImpact);
    const auto& requests = Haptics::Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].preset, HapticPreset::LightImpact);
    EXPECT_EQ(requests[0].frame, 1);
    EXPECT_EQ(requests[1].preset, HapticPreset::MediumImpact);
    EXPECT_EQ(requests[2].preset, HapticPreset::HeavyImpact);
    // One NextFrame lies between the first request and the other two, so those share frame 2.
    EXPECT_EQ(requests[2].frame, 2);
    // The presets keep the haptics package's numbers.
    EXPECT_EQ(static_cast<int>(HapticPreset::LightImpact), 4);
    EXPECT_EQ(static_cast<int>(HapticPreset::HeavyImpact), 6);
    EXPECT_EQ(engine::HapticPresetName(HapticPreset::MediumImpact), "MediumImpact");
    Haptics::ClearRequests();
    EXPECT_TRUE(Haptics::Requests().empty());
}

TEST_F(HapticsTest, WithoutAControllerNothingRumbles) {
    Haptics::HeavyImpact();
    // A controller the platform announced but that SDL does not know (no device here).
    sink.OnControllerConnected(42, "Ghost pad", true);
    Haptics::LightImpact();
    // Both requests are kept, one from before the pad was announced and one from after, though
    // neither reached a device.
    ASSERT_EQ(Haptics::Requests().size(), 2u);
    EXPECT_EQ(Haptics::Requests()[0].controllersRumbled, 0);
    EXPECT_EQ(Haptics::Requests()[1].controllersRumbled, 0);
}

} // namespace
