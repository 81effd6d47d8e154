#pragma once

#include "tables/FactoryType.h"
#include "tables/InsertionOrderedMap.h"
#include "tables/RefBase.h"

#include <optional>
#include <string>

namespace Gyrell {

// One world of the factory table (key field "Index"). The table lists a few worlds; every
// world beyond them wraps around onto the listed ones, so worlds can be unlocked forever.
class RefFactory : public RefBase {
public:
    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const TableRow& value, int line) override;

    // World number, from 1.
    int Index() const { return mIndex; }
    void SetIndex(int index) { mIndex = index; }
    // Object template of the world's factory scene.
    const std::string& TemplateName() const { return mTemplateName; }
    void SetTemplateName(std::string templateName) { mTemplateName = std::move(templateName); }
    Gyrell::FactoryType FactoryType() const { return mFactoryType; }
    void SetFactoryType(Gyrell::FactoryType factoryType) { mFactoryType = factoryType; }

    // The loaded rows by Index, in file order; filled once at start-up.
    static InsertionOrderedMap<int, RefFactory>& CacheMap();

    // The listed world `facID` maps onto: ((facID - 1) mod n) + 1 for n listed worlds, the
    // remainder taking the dividend's sign; `facID` itself while the table is empty.
    static int Loop2RealFacID(int facID);
    // The listed row of `facID`, else a copy of the row it wraps onto with Index = `facID`
    // (made anew on each call, never cached); nothing, logged, when neither exists.
    static std::optional<RefFactory> GetRef(int facID);

private:
    int mIndex = 0;
    std::string mTemplateName;
    Gyrell::FactoryType mFactoryType = static_cast<Gyrell::FactoryType>(0);
};

} // namespace Gyrell
