#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform's store rating flow, reached through two calls that take and return nothing.
// On the desktop both open the game's store page in the browser, when a store address is
// configured and the run has a window; headless runs never open anything. Every call is
// recorded, so tests see what the game asked for.
class RateBridge {
public:
    struct CallRecord {
        std::string method;         // "ShowRate" or "ShowJumpRate"
        std::string openedAddress;  // the address handed to the opener; empty when none was
    };
    // Opens an address outside the game; true when it was handed on.
    using AddressOpener = std::function<bool(const std::string& address)>;

    // The store's rating flow.
    static void ShowRate();
    // The store page of the game.
    static void ShowJumpRate();

    // Reads "storeAddress" from the settings asset at `resourcePath` (JSON). A missing asset or
    // field leaves no address.
    static void LoadSettings(std::string_view resourcePath);
    // The address to open; empty for none. Only http and https addresses are ever opened.
    static void SetStoreAddress(std::string address) { sStoreAddress = std::move(address); }
    static const std::string& StoreAddress() { return sStoreAddress; }
    // An absolute http or https address of printable characters without blanks.
    static bool IsOpenableAddress(std::string_view address);

    static const std::vector<CallRecord>& Calls() { return sCalls; }
    // Replaces the browser launcher (tests); an empty opener restores it.
    static void SetAddressOpener(AddressOpener opener) { sOpener = std::move(opener); }
    // Forgets the calls and the address and restores the browser launcher.
    static void Reset();

private:
    static void Call(std::string method);
    // Starts "xdg-open <address>" without a shell and reaps it in the background.
    static bool OpenInBrowser(const std::string& address);

    static inline std::vector<CallRecord> sCalls;
    static inline std::string sStoreAddress;
    static inline AddressOpener sOpener;
};

} // namespace engine
