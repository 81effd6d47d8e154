#pragma once

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>

// Points $XDG_CACHE_HOME of this test process, and of every game it starts, at a fresh folder
// of its own (removed at exit), so tests neither read nor fill the developer's ~/.cache: the
// driver binaries of linked shader programs are kept there. The first GL start of a test
// process compiles its programs; later ones in the same process find them.
inline const std::filesystem::path& UseTestCacheHome() {
    static const TempDir dir;
    static const bool pointed = setenv("XDG_CACHE_HOME", dir.path().c_str(), 1) == 0;
    (void)pointed;
    return dir.path();
}
