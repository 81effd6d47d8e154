#pragma once

#include "support/TestCacheHome.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// Runs the game binary with `args` through the shell; stdout and stderr together. Its cache
// folder is the test process's own (UseTestCacheHome).
struct RunResult {
    int exitCode = -1;
    std::string output;
    bool Has(const std::string& text) const { return output.find(text) != std::string::npos; }
};

inline RunResult RunGyrell(const std::string& args) {
    RunResult result;
    UseTestCacheHome();
    // In the sanitizer build the leak checker stops every thread at exit and now and then
    // crashes walking the software GL driver's worker threads, so a run with a GL context goes
    // without it; headless runs keep it.
    const bool drawsWithGl = args.find("--offscreen") != std::string::npos;
    std::string command = std::string(drawsWithGl ? "ASAN_OPTIONS=detect_leaks=0 " : "") + "'" + GYRELL_BINARY +
                          "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
