// The number texts of stored keys (double and long texts, the comma-separated list keys): a
// save entry can hold any text, and every read must give a value or the default, never crash.

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/persist/CfgKeys.h"
#include "framework/persist/CfgPublicData.h"
#include "framework/persist/DoubleText.h"
#include "framework/persist/IntegerText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    double number = 0;
    if (Tansy::TryParseDoubleText(text, number)) {
        // What reads as a number writes as a text that reads again.
        Tansy::DoubleTextBuffer buffer;
        double again = 0;
        if (!Tansy::TryParseDoubleText(Tansy::DoubleToText(number, buffer), again)) std::abort();
    }
    std::int64_t whole = 0;
    Tansy::TryParseInt64Text(text, whole);
    std::int32_t small = 0;
    Tansy::TryParseInt32Text(text, small);

    engine::PrefsStore& store = engine::PlayerPrefs::Store();
    for (const char* key : {"d", "l", "s", "i", "f"}) store.SetString(key, text);
    Tansy::CfgPublicData::Reset();
    Tansy::DoubleCfgKey d("d", 1);
    Tansy::LongCfgKey l("l", 1);
    Tansy::StrListCfgKey s("s", {});
    Tansy::IntListCfgKey i("i", {});
    Tansy::DoubleListCfgKey f("f", {});
    // Written back, each reads as itself.
    i.Save();
    f.Save();
    s.Save();
    Tansy::CfgPublicData::Reset();
    Tansy::IntListCfgKey i2("i", {});
    if (i2.Val() != i.Val()) std::abort();
    store.DeleteAll();
    return 0;
}
