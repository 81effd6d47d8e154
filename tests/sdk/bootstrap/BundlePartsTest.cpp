/*
 * Checks four pieces of the SDK bundle: the prefixed log wrapper, the settings reader, the
 * on-screen overlay with its frame-rate sampler, and the notch adjustment for tall screens. The
 * tests drive the real classes and judge them by the log lines held in capture, by public fields
 * and by returned values. Log level, system version and rectangle hooks are static state, so the
 * outcome of a test depends on what was set before it. Overlay tests put their settings in place
 * first, then boot, then run frames.
 */
#include "sdk/SdkTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/services/SystemInfo.h"
#include "sdk/bootstrap/ZPSDKBundleBehaviour.h"
#include "sdk/core/SDKBundleSettings.h"
#include "sdk/core/ZPLog.h"
#include "sdk/ui/SafeAdapt.h"

namespace {

using Zephra::Bundles::Internal::SDKBundleSettings;
using Zephra::Bundles::Internal::ZPLog;
using Zephra::Bundles::Internal::ZPLogLevel;
using Zephra::Bundles::Internal::ZPSDKBundleBehaviour;

class ZPLogTest : public sdktest::SdkTest {};

// Format puts the bundle name in front of the tag, so a tag that is itself "ZPSDKBundle" shows the
// name twice. The level check below expects DEBUG before this test has called Initialize.
TEST_F(ZPLogTest, LinesCarryTheBundlePrefixAndLevelsFilterThem) {
    EXPECT_EQ(ZPLog::Format("ZPSDKBundle", "ready"), " ZPSDKBundle/ZPSDKBundle: ready");
    EXPECT_EQ(ZPLog::Level(), ZPLogLevel::DEBUG);
    struct Case {
        ZPLogLevel level;
        std::vector<engine::LogCapture::Line> expected;
    };
    // A level lets through its own lines and the more severe ones: DEBUG passes three, WARNING two
    // and ERROR one.
    const std::vector<Case> cases{
        {ZPLogLevel::DEBUG,
         {{engine::LogLevel::Info, " ZPSDKBundle/T: d"},
          {engine::LogLevel::Warning, " ZPSDKBundle/T: w"},
          {engine::LogLevel::Error, " ZPSDKBundle/T: e"}}},
        {ZPLogLevel::WARNING,
         {{engine::LogLevel::Warning, " ZPSDKBundle/T: w"}, {engine::LogLevel::Error, " ZPSDKBundle/T: e"}}},
        {ZPLogLevel::ERROR, {{engine::LogLevel::Error, " ZPSDKBundle/T: e"}}},
    };
    for (const Case& c : cases) {
        // Clearing here keeps the lines of the previous level out of this count.
        capture.Clear();
        ZPLog::Initialize(c.level);
        ZPLog::Log("T", "d");
        ZPLog::LogW("T", "w");
        ZPLog::LogE("T", "e");
        auto lines = capture.Lines();
        // A size mismatch must stop the test, because the loop below indexes expected by the
        // position in lines.
        ASSERT_EQ(lines.size(), c.expected.size()) << Zephra::Bundles::Internal::ZPLogLevelName(c.level);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].level, c.expected[i].level);
            EXPECT_EQ(lines[i].message, c.expected[i].message);
        }
    }
}

// The off switch outranks the level: even an error line is dropped while logs are disabled.
TEST_F(ZPLogTest, DisabledLogsWriteNothingUntilEnabledOrInitialisedAgain) {
    ZPLog::DisableLogs();
    EXPECT_FALSE(ZPLog::IsLogsEnabled());
    ZPLog::LogE("T", "hidden");
    EXPECT_EQ(capture.Lines().size(), 0u);
    ZPLog::EnableLogs();
    ZPLog::Log("T", "shown");
    ZPLog::DisableLogs();
    // Logs are off at this point, so "again" can appear only if Initialize also switches them back
    // on.
    ZPLog::Initialize(ZPLogLevel::DEBUG);
    ZPLog::Log("T", "again");
    EXPECT_EQ(capture.Count(" ZPSDKBundle/T: shown"), 1u);
    EXPECT_EQ(capture.Count(" ZPSDKBundle/T: again"), 1u);
}

class SettingsTest : public sdktest::SdkTest {};

TEST_F(SettingsTest, AnEmptyObjectGivesTheDefaults) {
    SDKBundleSettings s = SDKBundleSettings::FromJson(nlohmann::json::object());
    EXPECT_FALSE(s.enableFPS);
    EXPECT_FALSE(s.enableDevMode);
    EXPECT_TRUE(s.enableAutoBuildNumber);
    EXPECT_TRUE(s.enableOpenIntervalTime);
    EXPECT_EQ(s.interstitialIntervalTime, 10);
    EXPECT_EQ(s.firstOpenInterstitialIntervalTime, 180);
    EXPECT_EQ(s.OpenInterstitialIntervalTime, 60);
    // The three flags are joined so that one wrong default is enough to fail the check.
    EXPECT_FALSE(s.enableMaxAdReview || s.enableBanner || s.enableIOSBanner);
    EXPECT_EQ(s.bannerBGColor, (Zephra::Bundles::Internal::BundleColor{1, 1, 1, 1}));
    // No credential is built in.
    for (const std::string* key : {&s.SingularAPIkey, &s.SingularSecretkey, &s.maxSDKKey, &s.facebookAppId,
                                   &s.clientToken, &s.gameAnalyticsAndroidGameKey, &s.gameAnalyticsAndroidSecretKey,
                                   &s.gameAnalyticsIosGameKey, &s.gameAnalyticsIosSecretKey})
        EXPECT_TRUE(key->empty());
    // The nested service settings have defaults of their own, which hold although the object has
    // no desktopServices key.
    EXPECT_EQ(s.desktopServices.consent.updateStatus, engine::ConsentStatus::NotRequired);
    EXPECT_EQ(s.desktopServices.firebase.dependencyStatus, engine::DependencyStatus::Available);
}

TEST_F(SettingsTest, TheShippedAssetLoadsCleanly) {
    auto loaded = SDKBundleSettings::Load();
    ASSERT_TRUE(loaded.has_value());
    // A silent log shows that reading the asset gave no warning about a field.
    EXPECT_EQ(capture.Lines().size(), 0u);
    EXPECT_TRUE(loaded->SingularAPIkey.empty());
    EXPECT_EQ(loaded->desktopServices.consent.updateSeconds, 0);
    EXPECT_EQ(loaded->desktopServices.tracking.answer, engine::TrackingStatus::Authorized);
}

TEST_F(SettingsTest, FieldsAreReadAndABadFieldKeepsItsDefault) {
    // Good and bad fields are mixed on purpose. A text stands where a number belongs, a list of
    // texts holds a 3, and "Maybe" is no known answer; the fields around them must still be read.
    auto s = SDKBundleSettings::FromJson(nlohmann::json::parse(R"({
        "enableFPS": true, "interstitialIntervalTime": "soon", "OpenInterstitialIntervalTime": 45,
        "bannerBGColor": {"r": 0.5, "a": 0}, "consentTestDeviceIds": ["A", 3],
        "desktopServices": {"consent": {"updateStatus": "Required", "formSeconds": -1},
                            "tracking": {"answer": "Maybe", "failedRequests": 2},
                            "firebase": {"dependencyStatus": "UnavailableMissing"}}
    })"));
    EXPECT_TRUE(s.enableFPS);
    EXPECT_EQ(s.interstitialIntervalTime, 10);
    EXPECT_EQ(s.OpenInterstitialIntervalTime, 45);
    // Colour channels are read one by one over the default 1, 1, 1, 1, so giving only r and a
    // leaves g and b at 1.
    EXPECT_EQ(s.bannerBGColor, (Zephra::Bundles::Internal::BundleColor{0.5f, 1, 1, 0}));
    // One entry of the wrong type rejects the whole list, so the valid "A" is not kept either.
    EXPECT_TRUE(s.consentTestDeviceIds.empty());
    EXPECT_EQ(s.desktopServices.consent.updateStatus, engine::ConsentStatus::Required);
    // A negative number is taken as it stands, without a warning.
    EXPECT_EQ(s.desktopServices.consent.formSeconds, -1);
    EXPECT_EQ(s.desktopServices.tracking.answer, engine::TrackingStatus::Authorized);
    EXPECT_EQ(s.desktopServices.tracking.failedRequests, 2);
    EXPECT_EQ(s.desktopServices.firebase.dependencyStatus, engine::DependencyStatus::UnavailableMissing);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning,
                            "SDKBundle/Settings: \"interstitialIntervalTime\" should be a number; the default is kept"),
              1u);
    EXPECT_EQ(capture.CountContaining("\"consentTestDeviceIds\" should be a list of texts"), 1u);
    // The warning names the path of the nested object, which tells where in the settings the bad
    // field sits.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning,
                            "SDKBundle/Settings/desktopServices/tracking: \"answer\" should be a known name; the "
                            "default is kept"),
              1u);
    // Three bad fields give exactly three warnings, so the valid and the absent fields cause none.
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Warning), 3u);
}

class OverlayTest : public sdktest::SdkRuntimeTest {
protected:
    // Dereferences the static instance unchecked, so the tests call it only after Boot().
    ZPSDKBundleBehaviour& Bootstrap() { return *ZPSDKBundleBehaviour::_instance; }
};

TEST_F(OverlayTest, DrawsOnlyWhenTheFrameRateOrDeveloperModeIsOn) {
    Boot();
    Frames(2);
    EXPECT_TRUE(Bootstrap().OverlayLabels().empty());
}

// The rate label keeps its place at index 0 even when its text is empty, so "Dev Test" is found at
// index 1.
TEST_F(OverlayTest, DeveloperModeAloneShowsAnEmptyRateAndDevTest) {
    // Settings have to be changed before Boot() for the booted bundle to see them.
    SetSetting("enableDevMode", true);
    Boot();
    Frames(40);
    auto labels = Bootstrap().OverlayLabels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(*labels[0].text, "");
    EXPECT_EQ(*labels[1].text, "Dev Test");
    EXPECT_EQ(labels[0].rect.x, 40);
    EXPECT_EQ(labels[0].rect.y, 0);
    EXPECT_EQ(labels[1].rect.y, 60);
    EXPECT_EQ(labels[1].rect.width, 200);
    EXPECT_EQ(labels[1].rect.height, 100);
    EXPECT_EQ(labels[0].style->fontSize, 40);
    EXPECT_TRUE(labels[0].style->bold);
    EXPECT_EQ(labels[0].style->color, (Zephra::Bundles::Internal::BundleColor{0, 1, 0, 1}));
}

TEST_F(OverlayTest, TheFrameRateIsSampledOverHalfASecondOfRealTime) {
    SetSetting("enableFPS", true);
    Boot();
    // A quarter of a second does not fill the half-second window, so the text stays empty. The
    // second frame completes it: 2 frames / 0.5 s = 4.00 a second, and 1000 / 4 = 250 ms.
    Frames(1, 0.25);
    EXPECT_EQ(Bootstrap().fpsText, "");
    Frames(1, 0.25);
    EXPECT_EQ(Bootstrap().fpsText, "FPS: 4.00 (250.00 ms)");
    EXPECT_EQ(*Bootstrap().OverlayLabels()[0].text, "FPS: 4.00 (250.00 ms)");
    // Three frames of a sixth of a second: 6 frames a second, 166.67 ms each.
    Frames(3, 1.0 / 6);
    EXPECT_EQ(Bootstrap().fpsText, "FPS: 6.00 (166.67 ms)");
    // The counter goes back to zero when a window closes, so frames already shown do not enter the
    // next sample.
    EXPECT_EQ(Bootstrap().intervalFrameCount, 0);
    // The time scale does not touch the real frame time.
    engine::Time::SetTimeScale(0);
    // With scaled time the window would not advance at scale 0, and the text would stay at 6.00.
    Frames(2, 0.25);
    EXPECT_EQ(Bootstrap().fpsText, "FPS: 4.00 (250.00 ms)");
}

// Works on static members of SafeAdapt that outlive a test, so they are set on the way in and put
// back on the way out.
class SafeAdaptTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // With -1 in place the next component reads the level from the current system string.
        SafeAdapt::_sdkVersion = -1;
        SafeAdapt::SetRectAccess({});
        engine::SystemInfo::SetOperatingSystemOverride("iOS 17.0");
    }
    void TearDown() override {
        // The installed hook captures this fixture, so it has to be gone before the fixture is
        // destroyed.
        SafeAdapt::SetRectAccess({});
        engine::SystemInfo::SetOperatingSystemOverride(std::nullopt);
        SafeAdapt::_sdkVersion = -1;
        SdkTest::TearDown();
    }
    // Elements with a rectangle are the ones named "rect"; their moves are summed here.
    void InstallRects() {
        // The first function decides whether an object has a rectangle, the second receives the
        // vertical move.
        SafeAdapt::SetRectAccess({[](engine::GameObject& o) { return o.name() == "rect"; },
                                  [this](engine::GameObject&, float dy) { moved += dy; }});
    }
    float moved = 0;
};

TEST_F(SafeAdaptTest, ApiLevelComesFromTheThreeCharactersAfterTheFirstDash) {
    struct Case {
        const char* os;
        int level;
    };
    // "API-29 (" gives "29 " and so 29, and a text ending after "28" is accepted. "API-9 (x)"
    // gives "9 (" and the Linux text "18-"; neither is a plain number, so both yield 0, as does a
    // text without a dash.
    for (const Case& c : {Case{"Android OS 10 / API-29 (HONOR/10.0.0)", 29}, Case{"Android OS 9 / API-28", 28},
                          Case{"Android OS 13 / API-33 (desktop)", 33}, Case{"iOS 17.0", 0},
                          Case{"Android OS 4 / API-9 (x)", 0}, Case{"Linux 6.1.0-18-amd64", 0}})
        EXPECT_EQ(SafeAdapt::ParseApiLevel(c.os), c.level) << c.os;
}

// Height over width decides: 2048/1536 is 1.33 for a tablet, 1920/1080 is 1.78 for a phone, and
// 2532/1170 is 2.16 for a tall phone. Exactly 2.0 already counts as tall.
TEST_F(SafeAdaptTest, TheDeviceKindFollowsTheAspectRatio) {
    EXPECT_EQ(SafeAdapt::DeviceOf(1536, 2048), SafeAdapt::Device::Ipad);
    EXPECT_EQ(SafeAdapt::DeviceOf(1080, 1920), SafeAdapt::Device::Phone);
    EXPECT_EQ(SafeAdapt::DeviceOf(1170, 2532), SafeAdapt::Device::PhoneX);
    EXPECT_EQ(SafeAdapt::DeviceOf(1000, 2000), SafeAdapt::Device::PhoneX);
}

TEST_F(SafeAdaptTest, TallScreensMoveTheElementDownUnlessAndroidHandlesTheNotch) {
    InstallRects();
    engine::Screen::SetSize(1170, 2532);
    // The move happens while the component is being added; no frame is needed.
    HandScene().CreateObject("rect").AddComponent<SafeAdapt>();
    EXPECT_EQ(moved, -88);
    engine::Screen::SetSize(1080, 1920);
    HandScene().CreateObject("rect").AddComponent<SafeAdapt>();
    // moved is a running sum, so an unchanged -88 means that the 16:9 screen added nothing.
    EXPECT_EQ(moved, -88);

    // Asks for a fresh reading, since the components above have already worked under the iOS
    // string.
    SafeAdapt::_sdkVersion = -1;
    engine::SystemInfo::SetOperatingSystemOverride("Android OS 13 / API-33 (x)");
    engine::Screen::SetSize(1170, 2532);
    SafeAdapt& modern = HandScene().CreateObject("rect").AddComponent<SafeAdapt>();
    EXPECT_EQ(moved, -88);
    EXPECT_EQ(modern.device, SafeAdapt::Device::Phone);  // not even looked at
    EXPECT_EQ(SafeAdapt::_sdkVersion, 33);
}

// "plain" fails the name test of InstallRects, so the component logs an error and moves nothing.
TEST_F(SafeAdaptTest, AnElementWithoutARectangleIsReported) {
    InstallRects();
    HandScene().CreateObject("plain").AddComponent<SafeAdapt>();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "RectTransfrom is null!"), 1u);
    EXPECT_EQ(moved, 0);
}

} // namespace
