#pragma once

#include <string>
#include <vector>

namespace Tansy {

// The registry of persistent key names, so that two keys bound to one save entry are noticed.
class CfgPublicData {
public:
    // Names of every persistent key created so far, in creation order, one copy per name.
    // Change it only through the functions below, which keep a lookup index beside it.
    static inline std::vector<std::string> mCfgKeys;

    // Appends `name`; when it is already there, logs "CfgKey has existed <name>!" instead and
    // returns false.
    static bool Register(const std::string& name);
    // Forgets `name` so a key of that name can be created again without the error.
    static void Unregister(const std::string& name);
    static bool Contains(const std::string& name);
    // Forgets every name. Tests call it in SetUp, since each case creates its keys afresh.
    static void Reset();
};

} // namespace Tansy
