/*
 * Saves linked GL programs to disk and loads them back, so that later runs can skip compiling. The
 * constructor decides once whether the cache is on and notes the folder and driver text; with it
 * off, Load returns 0 and the other calls do nothing. Load and Store both reach a file through
 * FileFor, so they must be given exactly the same source strings. Failures are silent: the caller
 * sees 0 and compiles, or the file is simply not kept.
 */
#include "engine/render/gl/GlProgramCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine::gl {
namespace {

std::filesystem::path CacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Only an absolute path counts; an unset, empty or relative variable falls through to HOME,
    // and an empty result turns the cache off.
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "gyrell" / "programs";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::filesystem::path(home) / ".cache" / "gyrell" / "programs";
    return {};
}

std::string GlText(GLenum name) {
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString may return null, and a std::string must not be built from null.
    return text ? text : "";
}

// FNV-1a, 64 bits, with a separator after each part so ("ab", "c") and ("a", "bc") differ.
std::uint64_t Hash(std::initializer_list<const std::string*> parts) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::string* part : parts) {
        for (unsigned char c : *part) hash = (hash ^ c) * 1099511628211ull;
        // 0xFF cannot occur in ASCII or UTF-8 text, so the separator is never mistaken for part of
        // a string.
        hash = (hash ^ 0xFFu) * 1099511628211ull;
    }
    return hash;
}

} // namespace

// Needs a current GL context, since the version, formats and driver strings are all read from it.
GlProgramCache::GlProgramCache() {
    const bool binaries = epoxy_is_desktop_gl()
                              ? epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")
                              : epoxy_gl_version() >= 30;
    if (!binaries) return;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    mFolder = CacheFolder();
    // A driver may offer the calls yet list no binary format, in which case nothing could be
    // stored.
    if (formats <= 0 || mFolder.empty()) return;
    mDriver = GlText(GL_VENDOR) + "\n" + GlText(GL_RENDERER) + "\n" + GlText(GL_VERSION);
    mEnabled = true;
}

std::filesystem::path GlProgramCache::FileFor(const std::string& vertex, const std::string& fragment) const {
    // 16 hex digits, ".bin" and the closing null take 21 of the 32 bytes.
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx.bin",
                  static_cast<unsigned long long>(Hash({&mDriver, &vertex, &fragment})));
    return mFolder / name;
}

void GlProgramCache::PrepareForStore(GLuint program) const {
    if (mEnabled) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

GLuint GlProgramCache::Load(const std::string& vertex, const std::string& fragment) const {
    if (!mEnabled) return 0;
    std::ifstream in(FileFor(vertex, fragment), std::ios::binary);
    if (!in) return 0;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file: the binary's format, then the binary.
    if (bytes.size() <= sizeof(GLenum) || bytes.size() > (64u << 20)) return 0;
    GLenum format = 0;
    std::copy_n(bytes.data(), sizeof(format), reinterpret_cast<char*>(&format));
    GLuint program = glCreateProgram();
    glProgramBinary(program, format, bytes.data() + sizeof(format), static_cast<GLsizei>(bytes.size() - sizeof(format)));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A refused binary (another driver build, a damaged file) leaves no error behind.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (ok == GL_TRUE) return program;
    // The refused program object is still ours to free; 0 sends the caller on to compile.
    glDeleteProgram(program);
    return 0;
}

void GlProgramCache::Store(GLuint program, const std::string& vertex, const std::string& fragment) const {
    if (!mEnabled) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> bytes(sizeof(GLenum) + static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    // The binary goes in after a gap of sizeof(GLenum) bytes, which the format fills below once
    // the driver has reported it.
    glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof(GLenum));
    if (glGetError() != GL_NO_ERROR || written <= 0) return;
    std::copy_n(reinterpret_cast<const char*>(&format), sizeof(format), bytes.data());
    // The driver may write less than the length it announced, so the unused tail is cut off before
    // saving.
    bytes.resize(sizeof(GLenum) + static_cast<std::size_t>(written));
    std::error_code ec;
    // A failure here needs no check of its own: the stream below then cannot open, and its write
    // fails.
    std::filesystem::create_directories(mFolder, ec);
    // Written beside and renamed over, so a game starting meanwhile reads a whole file or none.
    const std::filesystem::path file = FileFor(vertex, fragment);
    std::filesystem::path partial = file;
    // The process id keeps two games storing the same program from writing into one partial file.
    partial += "." + std::to_string(getpid()) + ".part";
    {
        // The inner block closes the stream, flushing it, before the file is renamed.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(partial, ec);
            return;
        }
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) std::filesystem::remove(partial, ec);
}

} // namespace engine::gl
