#include "engine/platform/DevOverlay.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/DevGui.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>  // ImTextCharFromUtf8

#include <filesystem>
#include <set>

namespace engine {

namespace {

// Font files with the Chinese glyphs, in order of preference (Debian packages
// fonts-wqy-microhei, fonts-noto-cjk, fonts-wqy-zenhei).
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
};
constexpr float kFontPixels = 24;

// The overlay pass in progress, and what DevGui found missing from the font.
bool gDrawing = false;
int gItemId = 0;
std::set<ImWchar> gWanted;
bool gFontDirty = false;

// Remembers every character of `text` the font lacks, for the next frame's atlas.
void WantGlyphs(std::string_view text) {
    ImFont* font = ImGui::GetFont();
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        unsigned int c = 0;
        const int used = ImTextCharFromUtf8(&c, at, end);
        if (used <= 0) break;
        at += used;
        if (c < 0x20 || c > 0xFFFF) continue;
        const auto glyph = static_cast<ImWchar>(c);
        if (!font->FindGlyphNoFallback(glyph) && gWanted.insert(glyph).second) gFontDirty = true;
    }
}

} // namespace

bool DevGui::IsDrawing() { return gDrawing; }

bool DevGui::Button(const glm::vec4& rect, std::string_view label) {
    if (!gDrawing) return false;
    WantGlyphs(label);
    ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
    ImGui::PushID(gItemId++);
    // ImGui wants a terminated label; labels are short.
    const std::string text(label);
    const bool pressed = ImGui::Button(text.c_str(), ImVec2(rect.z, rect.w));
    ImGui::PopID();
    return pressed;
}

void DevGui::Label(const glm::vec4& rect, std::string_view text, const glm::vec4& color, float fontSize) {
    if (!gDrawing || text.empty()) return;
    WantGlyphs(text);
    ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(color.r, color.g, color.b, color.a));
    if (fontSize > 0) ImGui::SetWindowFontScale(fontSize / kFontPixels);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (fontSize > 0) ImGui::SetWindowFontScale(1);
    ImGui::PopStyleColor();
}

DevOverlay::DevOverlay() = default;

DevOverlay::~DevOverlay() {
    if (!mReady) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    gDrawing = false;
    gWanted.clear();
    gFontDirty = false;
}

std::string DevOverlay::FindFontFile() {
    std::error_code ec;
    for (const char* path : kFontFiles)
        if (std::filesystem::exists(path, ec)) return path;
    return {};
}

bool DevOverlay::Init(SDL_Window* window, void* glContext, bool gles, bool pointerFromInput, std::string* error) {
    mPointerFromInput = pointerFromInput;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) ||
        !ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core")) {
        if (error) *error = "the overlay's OpenGL back end did not start";
        ImGui::DestroyContext();
        return false;
    }
    mReady = true;
    LoadFont();
    return true;
}

void DevOverlay::LoadFont() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    const std::string file = FindFontFile();
    if (file.empty()) {
        Log::Warning("developer overlay: no font with Chinese glyphs installed (fonts-wqy-microhei)");
        io.Fonts->AddFontDefault();
        gFontDirty = false;
        return;
    }
    // The common simplified characters up front, plus whatever the menu showed that they lack.
    static ImVector<ImWchar> ranges;
    ranges.clear();
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    builder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    for (ImWchar c : gWanted) builder.AddChar(c);
    builder.BuildRanges(&ranges);
    if (!io.Fonts->AddFontFromFileTTF(file.c_str(), kFontPixels, nullptr, ranges.Data)) {
        Log::Warning("developer overlay: cannot read the font " + file);
        io.Fonts->AddFontDefault();
    }
    io.Fonts->Build();
    gFontDirty = false;
}

bool DevOverlay::ProcessEvent(const SDL_Event& event) {
    if (!mReady) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const bool pointer = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                         event.type == SDL_MOUSEWHEEL;
    // Only a press on one of the overlay's own controls is kept from the game.
    return pointer && ImGui::GetIO().WantCaptureMouse && ImGui::IsAnyItemHovered();
}

void DevOverlay::BeginFrame() {
    if (!mReady) return;
    if (gFontDirty) {
        // Characters the last frames could not show: a new atlas, uploaded by the next NewFrame.
        LoadFont();
        ImGui_ImplOpenGL3_DestroyDeviceObjects();
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (mPointerFromInput) {
        // The input layer counts pixels from the bottom left, the overlay from the top left.
        const glm::vec2 pointer = Input::pointerPosition();
        io.MousePos = ImVec2(pointer.x, io.DisplaySize.y - pointer.y);
        io.MouseDown[0] = Input::GetPointer();
    }
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##developer overlay", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse);
    gItemId = 0;
    gDrawing = true;
    mInFrame = true;
}

void DevOverlay::EndFrame() {
    if (!mInFrame) return;
    gDrawing = false;
    mInFrame = false;
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace engine
