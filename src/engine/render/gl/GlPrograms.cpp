/*
 * Holds the GLSL sources of the built-in programs and turns them into linked GL programs. Build
 * passes each vertex and fragment pair to Link, which puts the version prefix in front, asks the
 * program cache first, and compiles, links and stores on a miss. Build then looks up the uniform
 * locations and fixes the sampler units, so drawing code has only to set the remaining uniforms.
 * The attribute locations written in the shaders must agree with AttributeSlot in the header, and
 * the sampler units come from TextureUnit.
 */
#include "engine/render/gl/GlPrograms.h"

#include "engine/render/gl/GlProgramCache.h"

#include <vector>

namespace engine::gl {
namespace {

// GLSL wants #version before any other code, so the bodies below carry none and Link puts one of
// these prefixes first.
constexpr const char* kDesktopPrefix = "#version 330 core\n";
// ES fragment shaders have no default precision for float, nor does ES give one for
// sampler2DShadow, so without these lines the shared bodies would not compile there.
constexpr const char* kEsPrefix =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n";

// Per-vertex mesh streams and per-instance data, shared by the mesh programs.
constexpr const char* kInstancedInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
mat4 ModelMatrix() { return mat4(iModel0, iModel1, iModel2, iModel3); }
mat3 NormalMatrix() { return mat3(iNormal0, iNormal1, iNormal2); }
)";

// The world position is worked out once and feeds both the screen position and the shadow lookup.
// The normal matrix comes ready made with each instance, so the shader computes no inverse; the
// fragment shader normalises the result.
constexpr const char* kLitVertex = R"(
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 world = ModelMatrix() * vec4(aPosition, 1.0);
    vNormal = NormalMatrix() * aNormal;
    vUv = aUv;
    vColor = aColor * iColor;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProj * world;
}
)";

// uLightDir points the way the light travels, hence the minus sign in the dot product. Lit returns
// 1 for full light and also outside the shadow map, so surfaces beyond its reach are not darkened.
// Soft shadows average four comparisons, each 0.75 texel off on both axes: three lit out of four
// give 0.75. Strength then blends towards full light, so Lit 0 at strength 0.6 leaves 0.4 of the
// direct light. The ambient part is never shadowed.
constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform float uShadowSoft;
uniform vec2 uShadowTexel;
layout(location = 0) out vec4 fragColor;

float Lit(vec3 p) {
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    if (uShadowSoft < 0.5) return texture(uShadowMap, p);
    vec2 d = uShadowTexel * 0.75;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z));
    return sum * 0.25;
}

void main() {
    vec4 albedo = texture(uTexture, vUv) * vColor;
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, -uLightDir), 0.0);
    float shadow = 1.0;
    if (uShadowOn > 0.5) shadow = mix(1.0, Lit(vShadow.xyz / vShadow.w), uShadowStrength);
    fragColor = vec4(albedo.rgb * (uAmbient + uLightColor * (ndl * shadow)), albedo.a);
}
)";

constexpr const char* kUnlitVertex = R"(
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor * iColor;
    gl_Position = uViewProj * (ModelMatrix() * vec4(aPosition, 1.0));
}
)";

// No lighting at all: the texel times the mesh and instance colours, alpha included.
constexpr const char* kUnlitFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Screen quads (interface, overlays): the normal's x carries the distance-field edge.
constexpr const char* kScreenVertex = R"(
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vEdge;
void main() {
    vUv = aUv;
    vColor = aColor;
    vEdge = aNormal.x;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Glyph quads (edge above 0) sample the glyph texture, pictures the main one. The edge is the
// same at a quad's four corners, so the branch is uniform over each quad and fwidth is sound.
constexpr const char* kScreenFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vEdge;
uniform sampler2D uTexture;
uniform sampler2D uGlyphs;
layout(location = 0) out vec4 fragColor;
void main() {
    if (vEdge > 0.0) {
        // Distance-field glyphs: the edge blurred over about one screen pixel.
        float d = texture(uGlyphs, vUv).a;
        float w = max(fwidth(d) * 0.7, 0.0001);
        fragColor = vec4(vColor.rgb, vColor.a * smoothstep(vEdge - w, vEdge + w, d));
    } else {
        fragColor = texture(uTexture, vUv) * vColor;
    }
}
)";

// Uses only the position and model matrix, though the shared input block declares the other
// streams as well.
constexpr const char* kDepthVertex = R"(
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (ModelMatrix() * vec4(aPosition, 1.0)); }
)";

// Writes no colour; the depth value comes from the rasteriser, so an empty body is enough.
constexpr const char* kDepthFragment = R"(
void main() {}
)";

// The projected position is used without dividing by w, so uProjector must be an affine matrix
// that maps its volume to 0..1 on each axis.
constexpr const char* kProjectorVertex = R"(
uniform mat4 uViewProj;
uniform mat4 uProjector;
out vec3 vNormal;
out vec3 vProjected;
void main() {
    vec4 world = ModelMatrix() * vec4(aPosition, 1.0);
    vNormal = NormalMatrix() * aNormal;
    vProjected = (uProjector * world).xyz;
    gl_Position = uViewProj * world;
}
)";

// Only the texture's alpha is read, as a mask; the colour comes from uColor. The factor 4 keeps
// full strength down to a facing cosine of 0.25 and fades below it: 0.1 gives 0.4, and 0 or less
// gives nothing.
constexpr const char* kProjectorFragment = R"(
in vec3 vNormal;
in vec3 vProjected;
uniform sampler2D uTexture;
uniform vec3 uProjDir;
uniform float uStrength;
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 p = vProjected;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z < 0.0 || p.z > 1.0) discard;
    // Surfaces turned away from the projector receive nothing; steep ones fade out.
    float facing = clamp(dot(normalize(vNormal), -uProjDir) * 4.0, 0.0, 1.0);
    fragColor = vec4(uColor.rgb, texture(uTexture, p.xy).a * uStrength * uColor.a * facing);
}
)";

// On success the caller owns the shader in *shader; on failure the shader is deleted, *shader is 0
// and the driver's log goes to *error if that is not null.
bool Compile(GLenum stage, const std::string& source, GLuint* shader, std::string* error) {
    *shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(*shader, 1, &text, nullptr);
    glCompileShader(*shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    GLint length = 0;
    glGetShaderiv(*shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so log.data() is a terminated string even when the driver has no
    // log.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(*shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(*shader);
    *shader = 0;
    return false;
}

// Returns a linked program that the caller must delete, or 0 with the message in *error. The
// instanced flag adds the shared input block to the vertex source only.
GLuint Link(const GlProgramCache& cache, bool gles, const char* vertexBody, const char* fragmentBody, bool instanced,
            std::string* error) {
    std::string prefix = gles ? kEsPrefix : kDesktopPrefix;
    std::string vertex = prefix + (instanced ? kInstancedInputs : "") + vertexBody;
    std::string fragment = prefix + fragmentBody;
    // The cache key is the full text with its prefix, so an edited shader or a switch between
    // desktop and ES looks for a different file.
    if (GLuint cached = cache.Load(vertex, fragment)) return cached;
    GLuint vs = 0, fs = 0;
    if (!Compile(GL_VERTEX_SHADER, vertex, &vs, error)) return 0;
    if (!Compile(GL_FRAGMENT_SHADER, fragment, &fs, error)) {
        // The vertex shader has already compiled by now and would leak without this.
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint only takes effect at the next link, so it must come before glLinkProgram.
    cache.PrepareForStore(program);
    glLinkProgram(program);
    // Still attached, the shaders are only marked for deletion here; GL frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        cache.Store(program, vertex, fragment);
        return program;
    }
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string("program link: ") + log.data();
    glDeleteProgram(program);
    return 0;
}

// glUniform1i writes to the program in use, so the caller must call glUseProgram on this one
// first. A sampler the GLSL compiler dropped has location -1 and is skipped.
void BindSampler(GLuint program, const char* name, GLint unit) {
    GLint at = glGetUniformLocation(program, name);
    if (at >= 0) glUniform1i(at, unit);
}

} // namespace

// Needs a current GL context. It stops at the first program that fails; those built earlier keep
// their ids, and Destroy releases them.
bool GlPrograms::Build(bool gles, std::string* error) {
    const GlProgramCache cache;
    lit.id = Link(cache, gles, kLitVertex, kLitFragment, true, error);
    if (!lit.id) return false;
    unlit.id = Link(cache, gles, kUnlitVertex, kUnlitFragment, true, error);
    if (!unlit.id) return false;
    depth.id = Link(cache, gles, kDepthVertex, kDepthFragment, true, error);
    if (!depth.id) return false;
    projector.id = Link(cache, gles, kProjectorVertex, kProjectorFragment, true, error);
    if (!projector.id) return false;
    // Screen quads are not instanced, but the flag is still needed: the shared block declares
    // aPosition, aNormal, aUv and aColor, which this vertex shader reads.
    screen.id = Link(cache, gles, kScreenVertex, kScreenFragment, true, error);
    if (!screen.id) return false;

    // A name that is missing or optimised away gives -1, which the glUniform calls silently
    // ignore.
    auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
    lit.viewProj = at(lit.id, "uViewProj");
    lit.shadowMatrix = at(lit.id, "uShadowMatrix");
    lit.lightDir = at(lit.id, "uLightDir");
    lit.lightColor = at(lit.id, "uLightColor");
    lit.ambient = at(lit.id, "uAmbient");
    lit.shadowOn = at(lit.id, "uShadowOn");
    lit.shadowStrength = at(lit.id, "uShadowStrength");
    lit.shadowSoft = at(lit.id, "uShadowSoft");
    lit.shadowTexel = at(lit.id, "uShadowTexel");
    unlit.viewProj = at(unlit.id, "uViewProj");
    screen.viewProj = at(screen.id, "uViewProj");
    depth.viewProj = at(depth.id, "uViewProj");
    projector.viewProj = at(projector.id, "uViewProj");
    projector.projector = at(projector.id, "uProjector");
    projector.direction = at(projector.id, "uProjDir");
    projector.strength = at(projector.id, "uStrength");
    projector.color = at(projector.id, "uColor");

    // Sampler units are program state, and a program loaded from a binary starts with its uniforms
    // at their initial values, so they are set on each build, cached or not. The depth program has
    // no sampler and is left out.
    glUseProgram(lit.id);
    BindSampler(lit.id, "uTexture", kUnitMain);
    BindSampler(lit.id, "uShadowMap", kUnitShadowMap);
    glUseProgram(unlit.id);
    BindSampler(unlit.id, "uTexture", kUnitMain);
    glUseProgram(projector.id);
    BindSampler(projector.id, "uTexture", kUnitMain);
    glUseProgram(screen.id);
    BindSampler(screen.id, "uTexture", kUnitMain);
    // Glyphs get a unit of their own so that one draw can mix pictures and text.
    BindSampler(screen.id, "uGlyphs", kUnitGlyphs);
    glUseProgram(0);
    return true;
}

void GlPrograms::Destroy() {
    // Walks pointers to the ids so that each can be zeroed after deletion; a second call, or one
    // after a failed Build, then skips the empty ones. The uniform locations keep their old values
    // until the next Build.
    for (GLuint* id : {&lit.id, &unlit.id, &depth.id, &projector.id, &screen.id}) {
        if (*id) glDeleteProgram(*id);
        *id = 0;
    }
}

} // namespace engine::gl
