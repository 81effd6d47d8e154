#pragma once

class CoinBean;

// A source of the wallet currently in force (the factory roster answers with the current
// world's wallet).
class ICoin {
public:
    virtual ~ICoin() = default;
    // Null when the source has no wallet right now; callers then use their own.
    virtual CoinBean* mCoinBean() = 0;
};
