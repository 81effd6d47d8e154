#pragma once

#include <epoxy/gl.h>

#include <string>

namespace engine::gl {

// Vertex attribute slots shared by every program. 0–3 come from the mesh, 4–11 per instance.
enum AttributeSlot : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrColor = 3,
    kAttrModel0 = 4,   // model matrix columns: 4, 5, 6, 7
    kAttrNormal0 = 8,  // normal matrix columns: 8, 9, 10
    kAttrInstanceColor = 11,
};

// Texture units. The screen program reads distance-field glyphs from kUnitGlyphs.
enum TextureUnit : GLint { kUnitMain = 0, kUnitShadowMap = 1, kUnitGlyphs = 2 };

struct LitProgram {
    GLuint id = 0;
    GLint viewProj = -1, shadowMatrix = -1, lightDir = -1, lightColor = -1, ambient = -1;
    GLint shadowOn = -1, shadowStrength = -1, shadowSoft = -1, shadowTexel = -1;
};

struct UnlitProgram {
    GLuint id = 0;
    GLint viewProj = -1;
};

struct DepthProgram {
    GLuint id = 0;
    GLint viewProj = -1;
};

struct ProjectorProgram {
    GLuint id = 0;
    GLint viewProj = -1, projector = -1, direction = -1, strength = -1, color = -1;
};

// The built-in GLSL programs. Sources are written once for both GLSL 3.30 core and GLSL ES
// 3.00; the version line (and the ES precision defaults) are put in front when compiling.
class GlPrograms {
public:
    // False with the compiler's or linker's message in *error.
    bool Build(bool gles, std::string* error);
    void Destroy();

    LitProgram lit;
    UnlitProgram unlit;
    DepthProgram depth;
    ProjectorProgram projector;
    UnlitProgram screen;  // screen quads, with distance-field text
};

} // namespace engine::gl
