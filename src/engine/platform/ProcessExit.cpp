#include "engine/platform/ProcessExit.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define GYRELL_LEAK_CHECK_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define GYRELL_LEAK_CHECK_AT_EXIT 1
#endif
#endif

namespace engine {

void EndProcess(int code) {
    Log::FlushRepeats();
    Log::CloseFile();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
#if defined(GYRELL_LEAK_CHECK_AT_EXIT)
    std::exit(code);
#else
    _exit(code);
#endif
}

} // namespace engine
