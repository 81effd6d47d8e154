// Bakes the interface's distance-field font at build time, so the game starts without the
// quarter of a second stb_truetype takes to compute the distances.
//   gyrell_fontbake <font.ttf> <out.sdf>

#include "engine/render/Font.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gyrell_fontbake <font.ttf> <out.sdf>\n");
        return 2;
    }
    const std::filesystem::path font = argv[1], out = argv[2];
    auto baked = engine::Font::LoadDistanceField(font);
    if (baked->isFallback()) {
        std::fprintf(stderr, "gyrell_fontbake: cannot bake %s\n", font.string().c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    std::string why;
    if (!baked->WriteBaked(out, &why)) {
        std::fprintf(stderr, "gyrell_fontbake: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
