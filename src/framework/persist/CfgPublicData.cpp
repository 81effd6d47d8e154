#include "framework/persist/CfgPublicData.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <unordered_set>

namespace Tansy {

namespace {

// The game creates thousands of keys (several per ball per world), so membership is looked up
// in a hash set rather than by walking the list. Built on first use, so keys made during static
// initialisation work too.
std::unordered_set<std::string>& Index() {
    static std::unordered_set<std::string> index;
    // Someone changed the list directly: rebuild rather than give wrong answers.
    if (index.size() != CfgPublicData::mCfgKeys.size()) {
        index = std::unordered_set<std::string>(CfgPublicData::mCfgKeys.begin(), CfgPublicData::mCfgKeys.end());
    }
    return index;
}

} // namespace

bool CfgPublicData::Register(const std::string& name) {
    std::unordered_set<std::string>& index = Index();
    if (!index.insert(name).second) {
        engine::Log::Error("CfgKey has existed " + name + "!");
        return false;
    }
    mCfgKeys.push_back(name);
    return true;
}

void CfgPublicData::Unregister(const std::string& name) {
    std::unordered_set<std::string>& index = Index();
    if (index.erase(name) == 0) return;
    const auto it = std::find(mCfgKeys.begin(), mCfgKeys.end(), name);
    if (it != mCfgKeys.end()) mCfgKeys.erase(it);
}

bool CfgPublicData::Contains(const std::string& name) { return Index().count(name) > 0; }

void CfgPublicData::Reset() {
    mCfgKeys.clear();
    Index().clear();
}

} // namespace Tansy
