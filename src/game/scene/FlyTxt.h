#pragma once

namespace Gyrell {

class FxEarnProxy;

// A floating text that clears itself.
class IFlyTxtChild {
public:
    virtual ~IFlyTxtChild() = default;
    virtual void ClearData() = 0;
};

// Whoever keeps a list of floating texts: told when one has cleared itself.
class IFlyTxtParent {
public:
    virtual ~IFlyTxtParent() = default;
    virtual void HideEarn(FxEarnProxy& fxEarnProxy) = 0;
};

} // namespace Gyrell
