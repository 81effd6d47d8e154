/*
 * Opens the store address for a rating request and records the request. ShowRate and ShowJumpRate
 * differ only in the name they pass to Call, which decides whether to open anything and adds one
 * record on each path. The address comes from LoadSettings or SetStoreAddress and is checked only
 * when Call is about to use it.
 */
#include "engine/services/RateBridge.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

// Handed to the spawned program so that it inherits the game's environment, including the display
// settings a browser needs.
extern char** environ;

namespace engine {

void RateBridge::ShowRate() { Call("ShowRate"); }

void RateBridge::ShowJumpRate() { Call("ShowJumpRate"); }

void RateBridge::Call(std::string method) {
    CallRecord record{std::move(method), {}};
    if (Application::isHeadless() || sStoreAddress.empty()) {
        sCalls.push_back(std::move(record));
        return;
    }
    if (!IsOpenableAddress(sStoreAddress)) {
        Log::Warning("RateBridge: the store address is not an http or https address; nothing opened");
        sCalls.push_back(std::move(record));
        return;
    }
    // A replacement opener also receives only addresses that passed the check above.
    bool opened = sOpener ? sOpener(sStoreAddress) : OpenInBrowser(sStoreAddress);
    if (opened) record.openedAddress = sStoreAddress;
    sCalls.push_back(std::move(record));
}

void RateBridge::LoadSettings(std::string_view resourcePath) {
    auto settings = Resources::LoadJson(resourcePath);
    if (!settings || !settings->is_object()) return;
    auto address = settings->find("storeAddress");
    if (address != settings->end() && address->is_string()) sStoreAddress = address->get<std::string>();
}

bool RateBridge::IsOpenableAddress(std::string_view address) {
    auto startsWith = [&](std::string_view scheme) {
        if (address.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
        return true;
    };
    if (!startsWith("https://") && !startsWith("http://")) return false;
    // The cast to unsigned lets bytes from 0x80 up through; as negative chars they would count as
    // control characters.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

bool RateBridge::OpenInBrowser(const std::string& address) {
    // The argument array needs writable char pointers, hence the local copies.
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number directly instead of setting errno.
    int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning(std::string("RateBridge: cannot start xdg-open: ") + std::strerror(error));
        return false;
    }
    // xdg-open hands the address to the browser and ends; wait for it off the main thread so
    // it leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    // Means that xdg-open was started, not that a page was shown.
    return true;
}

void RateBridge::Reset() {
    sCalls.clear();
    sStoreAddress.clear();
    sOpener = nullptr;
}

} // namespace engine
