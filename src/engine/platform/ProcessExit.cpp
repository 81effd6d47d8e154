/*
 * Writes out buffered output before ending the process, because _exit flushes no streams; the
 * log's repeats go before its file closes.
 */
#include "engine/platform/ProcessExit.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace engine {

void EndProcess(int code) {
    Log::FlushRepeats();
    Log::CloseFile();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    if constexpr (kLeakCheckAtExit) std::exit(code);
    else _exit(code);
}

} // namespace engine
