#pragma once

#include <epoxy/gl.h>

#include <filesystem>
#include <string>

namespace engine::gl {

// Linked programs kept between runs as the driver's own binaries (glGetProgramBinary), so a
// start with the same driver and sources compiles no GLSL: a tenth of a second on a software
// rasteriser's first start, still ~10 ms on later ones. The binaries sit in
// $XDG_CACHE_HOME/gyrell/programs (else ~/.cache/gyrell/programs), one file per program named
// by a hash of the driver's name and version and the program's sources. A missing, damaged or
// outdated file is no error: the driver refuses it and the program is compiled and stored again.
class GlProgramCache {
public:
    // Off when the driver keeps no binaries or no cache folder is known.
    GlProgramCache();

    bool enabled() const { return mEnabled; }
    // Before linking a program that will be stored: some drivers keep no binary otherwise.
    void PrepareForStore(GLuint program) const;
    // A linked program made from the stored binary of these sources, or 0.
    GLuint Load(const std::string& vertex, const std::string& fragment) const;
    // Stores a linked program's binary; a cache that cannot be written is left alone.
    void Store(GLuint program, const std::string& vertex, const std::string& fragment) const;

private:
    std::filesystem::path FileFor(const std::string& vertex, const std::string& fragment) const;

    bool mEnabled = false;
    std::filesystem::path mFolder;
    std::string mDriver;  // vendor, renderer and version: a new driver makes new binaries
};

} // namespace engine::gl
