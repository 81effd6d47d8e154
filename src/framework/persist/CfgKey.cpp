/*
 * Takes the name in the registry at construction and gives it back in ClearData; destroying a key
 * leaves both name and entry.
 */
#include "framework/persist/CfgKey.h"

#include "engine/prefs/PrefsStore.h"
#include "framework/persist/CfgPublicData.h"

namespace Tansy {

CfgKeyBase::CfgKeyBase(std::string key) : _key(std::move(key)), _mIsPersistent(!_key.empty()) {
    if (_mIsPersistent) CfgPublicData::Register(_key);
}

void CfgKeyBase::ClearData() {
    if (!_mIsPersistent) return;
    engine::PlayerPrefs::Store().DeleteKey(_key);
    CfgPublicData::Unregister(_key);
}

} // namespace Tansy
