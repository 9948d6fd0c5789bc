#include "engine/gui/gui_pass.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/guarded_call.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"
#include "engine/render/video_output.h"
#include "engine/time/time.h"
#include "engine/ui/font_library.h"

namespace engine {
namespace {

struct Drawer {
    uint64_t id;
    std::function<void()> draw;
};

struct Registry {
    std::vector<Drawer> drawers;
    uint64_t nextId = 1;
    std::string glyphText;          // every text whose glyphs were asked for
    ImVector<ImWchar> glyphRanges;  // the font keeps a pointer to these until it is rebuilt
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

GuiPass* g_current = nullptr;

int SDLCALL ForwardEvent(void*, SDL_Event* event) {
    if (g_current) ImGui_ImplSDL2_ProcessEvent(event);
    return 0;
}

}  // namespace

GuiPass::GuiPass(World& world, VideoOutput& output) : world_(world), output_(output) {
    if (g_current) throw std::logic_error("GuiPass: only one GUI pass may exist at a time");
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the GUI keeps no files of its own
    io.LogFilename = nullptr;
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    if (SDL_Window* window = SDL_RenderGetWindow(output_.Renderer())) {
        platformBackend_ = ImGui_ImplSDL2_InitForSDLRenderer(window);
        if (platformBackend_) SDL_AddEventWatch(ForwardEvent, nullptr);
    }
    FollowRenderer();
    g_current = this;
    hook_ = world_.AddFrameHook(FramePhase::Gui, [this] { Frame(); });
}

GuiPass::~GuiPass() {
    world_.RemoveFrameHook(hook_);
    g_current = nullptr;
    if (platformBackend_) {
        SDL_DelEventWatch(ForwardEvent, nullptr);
        ImGui_ImplSDL2_Shutdown();
    }
    if (renderer_) ImGui_ImplSDLRenderer_Shutdown();
    ImGui::DestroyContext(context_);
}

GuiPass* GuiPass::Current() { return g_current; }

GuiDrawer GuiPass::AddDrawer(std::function<void()> draw) {
    Registry& reg = Reg();
    uint64_t id = reg.nextId++;
    reg.drawers.push_back({id, std::move(draw)});
    return GuiDrawer(std::shared_ptr<void>(
        nullptr, [id](void*) { std::erase_if(Reg().drawers, [id](const Drawer& d) { return d.id == id; }); }));
}

void GuiPass::RequestGlyphs(std::string_view utf8) {
    std::string& text = Reg().glyphText;
    if (text.find(utf8) == std::string::npos) text.append(utf8);  // asked again: nothing to rebuild
}

void GuiPass::SetPointer(Vec2 position, bool down) {
    pointer_ = position;
    pointerDown_ = down;
}

bool GuiPass::PointerOverGui() const { return !Reg().drawers.empty() && ImGui::GetIO().WantCaptureMouse; }

bool GuiPass::Tap(Vec2 position) {
    if (Reg().drawers.empty()) return false;
    ImGui::SetCurrentContext(context_);
    // Windows lie in GUI units, at the scale of the last frame.
    const ImVec2 at(position.x / fontScale_, position.y / fontScale_);
    bool onWindow = false;
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        onWindow = onWindow || (w->Active && !w->Hidden && w->Rect().Contains(at));
    if (!onWindow) return false;
    // Hover first, so the press lands on what lies under it, as with a finger or a mouse.
    for (bool down : {false, true, false}) tapSteps_.push_back({position, down});
    tapSteps_.push_back({{-1.0f, -1.0f}, false});
    return true;
}

void GuiPass::BuildFonts() {
    Registry& reg = Reg();
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    glyphsBuilt_ = reg.glyphText.size();
    const std::string& font = FontLibrary::Instance().DefaultBytes();
    bool cjkFont = false;
    if (!font.empty()) {
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
        // The font is the game's subset: every character it has is one the program may show
        // (a log line in the console, a device name), so all of them go into the atlas.
        for (char32_t cp : FontLibrary::Instance().CoveredCodePoints()) builder.AddChar(ImWchar(cp));
        builder.AddText(reg.glyphText.c_str(), reg.glyphText.c_str() + reg.glyphText.size());
        reg.glyphRanges.clear();
        builder.BuildRanges(&reg.glyphRanges);
        // The atlas reads the library's copy of the font, which lives as long as the process;
        // rasterised at the drawn size, so scaled text stays sharp.
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        cjkFont = io.Fonts->AddFontFromMemoryTTF(const_cast<char*>(font.data()), int(font.size()),
                                                 kFontPixels * fontScale_, &config, reg.glyphRanges.Data) != nullptr;
    }
    if (!cjkFont) {
        Log::Warning("GUI: the font '" + FontLibrary::Instance().DefaultFile() +
                     "' cannot be used; the GUI draws with its built-in Latin font");
        ImFontConfig config;
        config.SizePixels = 13.0f * fontScale_;
        io.Fonts->AddFontDefault(&config);
    }
    io.FontGlobalScale = 1.0f / fontScale_;
}

float GuiPass::ScaleFor(int width, int height, float dpi) {
    float bySize = float(std::min(width, height)) / kUnscaledUpTo;
    return std::max({1.0f, bySize, dpi / kBaseDpi});
}

// The output may replace its renderer (a resize of the off-screen target); the back-end follows.
// It holds no texture between frames, so the old renderer being gone already does no harm.
void GuiPass::FollowRenderer() {
    SDL_Renderer* renderer = output_.Renderer();
    if (renderer == renderer_) return;
    if (renderer_) ImGui_ImplSDLRenderer_Shutdown();
    renderer_ = renderer && ImGui_ImplSDLRenderer_Init(renderer) ? renderer : nullptr;
}

void GuiPass::Frame() {
    ImGui::SetCurrentContext(context_);
    FollowRenderer();
    if (!renderer_ || Reg().drawers.empty()) return;
    const float scale = ScaleFor(output_.Width(), output_.Height(), Screen::Dpi());
    if (glyphsBuilt_ != Reg().glyphText.size() || scale != fontScale_) {
        fontScale_ = scale;
        BuildFonts();
    }
    ImGuiIO& io = ImGui::GetIO();
    // The GUI lays out in units of `scale` output pixels and is drawn scaled up by it.
    const ImVec2 units(float(output_.Width()) / scale, float(output_.Height()) / scale);
    ImGui_ImplSDLRenderer_NewFrame();  // makes the font texture on the current renderer
    if (platformBackend_) {
        ImGui_ImplSDL2_NewFrame();
        io.DisplaySize = units;
        io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
        if (io.MousePos.x > -FLT_MAX) {
            float x = 0.0f, y = 0.0f;
            SDL_RenderWindowToLogical(renderer_, int(io.MousePos.x), int(io.MousePos.y), &x, &y);
            io.MousePos = ImVec2(x / scale, y / scale);
        }
    } else {
        io.DisplaySize = units;
        io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
        io.MousePos = ImVec2(pointer_.x / scale, pointer_.y / scale);
        io.MouseDown[0] = pointerDown_;
    }
    if (!tapSteps_.empty()) {
        const PointerStep step = tapSteps_.front();
        tapSteps_.pop_front();
        io.MousePos = step.position.x < 0.0f ? ImVec2(-FLT_MAX, -FLT_MAX)
                                             : ImVec2(step.position.x / scale, step.position.y / scale);
        io.MouseDown[0] = step.down;
        if (!platformBackend_) {
            pointer_ = step.position;
            pointerDown_ = step.down;
        }
    }
    ImGui::NewFrame();
    // Drawers added or removed by a drawer take effect from the next frame; removed ones stop now.
    std::vector<Drawer> drawers = Reg().drawers;
    for (auto& d : drawers) {
        auto& live = Reg().drawers;
        if (std::none_of(live.begin(), live.end(), [&](const Drawer& l) { return l.id == d.id; })) continue;
        // A failed drawer may have left windows open; close them so the frame stays whole.
        if (!GuardedCall(d.draw, [] { return "GUI drawer"; })) ImGui::ErrorCheckEndFrameRecover(nullptr);
    }
    ImGui::Render();
    float oldX = 1.0f, oldY = 1.0f;
    SDL_RenderGetScale(renderer_, &oldX, &oldY);
    SDL_RenderSetScale(renderer_, oldX * scale, oldY * scale);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    if (ImGui::GetDrawData()->TotalVtxCount > 0) output_.NoteDrawnOver();
    SDL_RenderSetScale(renderer_, oldX, oldY);
    // The output may replace its renderer between frames (a resize of the off-screen target frees
    // the old one with all its textures), so the font texture lives for one frame only.
    ImGui_ImplSDLRenderer_DestroyFontsTexture();
}

}  // namespace engine
