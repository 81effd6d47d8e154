// The tuning asset (Gyrell/Settings/Tuning.json), which a designer edits by hand: any text is
// read field by field, each value into every kind of field the launcher and the data manager
// have; a value of the wrong kind is logged and leaves its field as it was. Never a crash or an
// exception out of the reader.

#include "app/TuningFieldReader.h"
#include "engine/core/Log.h"
#include "game/model/ModelSettings.h"
#include "game/rewards/CommonAdType.h"
#include "game/rewards/FlyRewardType.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// One field of every kind the reader knows.
struct AnyField {
    bool flag = false;
    int whole = 0;
    std::int64_t wide = 0;
    float single = 0;
    double number = 0;
    std::string text;
    std::vector<double> numbers;
    glm::vec3 point{0};
    HeroMaxLevelRelateType kind{};
    std::vector<FlyRewardType> kinds;
    std::map<CommonAdType, int> caps;
};

void ReadEveryKind(const TuningFieldReader& read, const char* name, AnyField& field) {
    read.Read(name, field.flag);
    read.Read(name, field.whole);
    read.Read(name, field.wide);
    read.Read(name, field.single);
    read.Read(name, field.number);
    read.Read(name, field.text);
    read.Read(name, field.numbers);
    read.Read(name, field.point);
    read.Read(name, field.kind);
    read.Read(name, field.kinds);
    read.Read(name, field.caps);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const nlohmann::json root = nlohmann::json::parse(data, data + size, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return 0;
    const std::string file = "fuzz";
    for (auto section = root.begin(); section != root.end(); ++section) {
        if (!section->is_object()) continue;
        const TuningFieldReader read(*section, file, section.key());
        AnyField field;
        for (auto entry = section->begin(); entry != section->end(); ++entry)
            ReadEveryKind(read, entry.key().c_str(), field);
    }
    return 0;
}
