/*
 * Draws an in-game debug window with a frame rate button that expands into tabs for logs, device
 * data, settings and the inspector. Start subscribes to the log and registers a drawer; from then
 * on LogHandler fills the list, Update measures the frame rate, and DrawWindow shows both. The log
 * list, its counts and the selected index change together in LogHandler and ClearLogs, and the
 * tabs read them while drawing. The window's size and position live in _windowRect, which the
 * expand and collapse buttons change for the next draw.
 */
#include "basic/debug/debugger2.h"

#include <imgui.h>
#include <malloc.h>

#include <ctime>
#include <string_view>

#include "engine/assets/resource_store.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/render/quality.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace QORVA::Basic {
namespace {

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kGray{0.5f, 0.5f, 0.5f, 1.0f};
constexpr engine::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// The height is the title strip of 20, the window padding of 5 above and below, and one row of 30:
// 60 in all. The width leaves room for the 80 wide button and 6 of padding on each side.
constexpr engine::Vec2 kCollapsedSize{100.0f, 60.0f};
constexpr engine::Vec2 kExpandedSize{600.0f, 360.0f};
constexpr float kRowHeight = 30.0f;

// Every label with glyphs beyond ASCII; the GUI font is built to hold them.
constexpr std::string_view kGlyphs =
    "卸载未使用的资源使用GC垃圾回收操作系统：系统内存：处理器：处理器数量：显卡：显卡类型：显存：显卡标识：显卡供应商："
    "显卡供应商标识码：设备模式：设备名称：设备类型：设备标识：DPI：分辨率：全屏图形质量：[最低][最高]降低一级图形质量"
    "提升一级图形质量项目名称：项目版本：Forge版本：公司名称：退出程序";

ImVec4 ToImGui(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

// Ties the pushed text colour to a scope, so push and pop stay balanced on every way out. The
// colour applies to all text drawn until the scope ends.
struct TextColor {
    explicit TextColor(engine::Color c) { ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(c)); }
    ~TextColor() { ImGui::PopStyleColor(); }
    TextColor(const TextColor&) = delete;
    TextColor& operator=(const TextColor&) = delete;
};

std::string LocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// Passing the end pointer means the view needs no terminating null, and unformatted output keeps
// percent signs in log messages from being read as format codes.
void Label(std::string_view text) { ImGui::TextUnformatted(text.data(), text.data() + text.size()); }

// A bordered group of `lines` text lines.
bool BeginBox(const char* id, int lines) {
    // With a text line of 14 and the spacing of 4 and padding of 5 set in DrawWindow, two lines
    // give 2 * 18 + 10 = 46. The caller must call EndChild whatever this returns, as ImGui
    // requires for child windows.
    const ImGuiStyle& style = ImGui::GetStyle();
    float height = float(lines) * ImGui::GetTextLineHeightWithSpacing() + style.WindowPadding.y * 2.0f;
    return ImGui::BeginChild(id, ImVec2(0.0f, height), true);
}

// Compares with the type names LogHandler stores; a new name there would be drawn white until it
// is added here.
engine::Color EntryColor(const std::string& type) {
    if (type == "Fatal" || type == "Error") return kRed;
    if (type == "Warning") return kYellow;
    return kWhite;
}

}  // namespace

void Debugger2::Describe(engine::ClassBuilder<Debugger2>& c) {
    c.Base<engine::Component>();
    c.ComponentFactory();
    c.Field("AllowDebugging", &Debugger2::AllowDebugging);
}

void Debugger2::Start() {
    // The flag is read here once for the subscription and the drawer. Turning it off later stops
    // the drawing and the frame count, but logs are still collected.
    if (AllowDebugging) {
        m_logSubscription =
            engine::Log::Subscribe([this](const engine::LogMessage& m) { LogHandler(m.text, m.stackTrace, m.level); });
        engine::GuiPass::RequestGlyphs(kGlyphs);
        // The condition is tested at each draw, so a disabled component keeps its drawer and shows
        // again when enabled.
        m_drawer = engine::GuiPass::AddDrawer([this] {
            if (AllowDebugging && IsActiveAndEnabled()) DrawWindow();
        });
    }
    Owner().SetSurvivesSceneLoads(true);
}

void Debugger2::OnDestroy() {
    // Both callbacks capture this, so they have to be released before the component goes away.
    m_logSubscription.Reset();
    m_drawer.Reset();
}

void Debugger2::Update() {
    if (!AllowDebugging) return;
    _frameNumber += 1;
    double elapsed = engine::Time::RealtimeSinceStartup() - _lastShowFPSTime;
    if (elapsed >= 1.0) {
        // Dividing by the real elapsed time rather than by one second keeps the figure right when
        // the last frame overshoots: 90 frames in 1.5 seconds give 60. The fraction is cut off.
        _fps = int(double(_frameNumber) / elapsed);
        _frameNumber = 0;
        _lastShowFPSTime = engine::Time::RealtimeSinceStartup();
    }
}

void Debugger2::LogHandler(const std::string& condition, const std::string& stackTrace, engine::LogLevel type) {
    std::string time = LocalTime();
    // Info keeps this default; the other levels replace it. Exceptions are stored and counted as
    // errors, and asserts as fatal.
    const char* text = "Info";
    switch (type) {
        case engine::LogLevel::Error:
        case engine::LogLevel::Exception:
            text = "Error";
            ++_errorLogCount;
            break;
        case engine::LogLevel::Assert:
            text = "Fatal";
            ++_fatalLogCount;
            break;
        case engine::LogLevel::Warning:
            text = "Warning";
            ++_warningLogCount;
            break;
        case engine::LogLevel::Info: ++_infoLogCount; break;
    }
    _logInformations.push_back({std::move(time), text, condition, stackTrace});
    // One entry is added per call, so removing one is enough to restore the limit. The level
    // counts still include dropped entries.
    if (_logInformations.size() > kMaxLogs) {
        _logInformations.pop_front();
        ++m_droppedLogs;
        // Removing the front shifts every index down by one, so a selection at 5 must become 4 to
        // stay on the same entry.
        if (_currentLogIndex >= 0) --_currentLogIndex;  // -1 once the selected entry itself went
    }
    if (_warningLogCount > 0) _fpsColor = kYellow;
    // Tested after the warnings so that red wins when both have occurred. The colour stays until
    // ClearLogs resets the counts.
    if (_errorLogCount > 0) _fpsColor = kRed;
}

void Debugger2::ClearLogs() {
    _logInformations.clear();
    _infoLogCount = _warningLogCount = _errorLogCount = _fatalLogCount = 0;
    // The old index would otherwise select an unrelated entry once new logs arrive.
    _currentLogIndex = -1;
    m_droppedLogs = 0;
    _fpsColor = kWhite;
}

// Matches the stored type name to its filter flag; an entry with an unknown name is hidden.
bool Debugger2::Shown(const LogData& entry) const {
    if (entry.type == "Info") return _showInfoLog;
    if (entry.type == "Warning") return _showWarningLog;
    if (entry.type == "Error") return _showErrorLog;
    if (entry.type == "Fatal") return _showFatalLog;
    return false;
}

void Debugger2::DrawWindow() {
    // The GUI owns the position once shown (dragging moves it); code places it only when the
    // stored rectangle was changed since.
    if (!m_shownAt || m_shownAt->x != _windowRect.x || m_shownAt->y != _windowRect.y)
        ImGui::SetNextWindowPos(ImVec2(_windowRect.x, _windowRect.y));
    // The size is set on every draw, so a change made by the expand or collapse button shows on
    // the next one.
    ImGui::SetNextWindowSize(ImVec2(_windowRect.width, _windowRect.height));
    // These come before Begin because the window takes its padding and title height from the style
    // at that point. The three pushes match the PopStyleVar(3) below.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6.0f, 5.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4.0f, 3.0f));  // a title strip 20 high
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.0f, 4.0f));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                                       ImGuiWindowFlags_NoScrollWithMouse;
    constexpr int windowId = 0;
    if (ImGui::Begin("DEBUGGER##0", nullptr, flags)) {
        if (_expansion) ExpansionGUIWindow(windowId);
        else ShrinkGUIWindow(windowId);
    }
    // Read between Begin and End, while this window is the current one. End is called even when
    // Begin returns false, which ImGui requires.
    ImVec2 pos = ImGui::GetWindowPos();
    ImGui::End();
    ImGui::PopStyleVar(3);
    _windowRect.x = pos.x;
    _windowRect.y = pos.y;
    // Storing the same position in both places makes the test at the top fail on the next draw,
    // leaving the window where the user dragged it.
    m_shownAt = engine::Vec2{pos.x, pos.y};
}

void Debugger2::ShrinkGUIWindow(int) {
    bool pressed;
    {
        TextColor color(_fpsColor);
        // ImGui takes the ID from the part starting at ###, so the button keeps its identity while
        // the number changes. Without it, a change between press and release would lose the click.
        pressed = ImGui::Button(("FPS:" + std::to_string(_fps) + "###fps").c_str(), ImVec2(80.0f, kRowHeight));
    }
    if (pressed) {
        _expansion = true;
        _windowRect.width = kExpandedSize.x;
        _windowRect.height = kExpandedSize.y;
    }
}

void Debugger2::ExpansionGUIWindow(int) {
    bool collapse;
    {
        TextColor color(_fpsColor);
        collapse = ImGui::Button(("FPS:" + std::to_string(_fps) + "###fps").c_str(), ImVec2(0.0f, kRowHeight));
    }
    // The position of a name is cast to DebugType below, so this order must follow the
    // enumerators.
    static constexpr const char* kTabs[] = {"Console", "Memory",      "System",   "Screen",
                                            "Quality", "Environment", "Inspector"};
    for (int i = 0; i < int(std::size(kTabs)); ++i) {
        ImGui::SameLine();
        DebugType tab = DebugType(i);
        TextColor color(_debugType == tab ? kWhite : kGray);
        if (ImGui::Button(kTabs[i], ImVec2(0.0f, kRowHeight))) _debugType = tab;
    }
    // Handled only after the whole tab row is drawn; the return then skips the tab's content for
    // this draw.
    if (collapse) {
        _expansion = false;
        _windowRect.width = kCollapsedSize.x;
        _windowRect.height = kCollapsedSize.y;
        return;
    }
    switch (_debugType) {
        case DebugType::Console: ConsoleTab(); break;
        case DebugType::Memory: MemoryTab(); break;
        case DebugType::System: SystemTab(); break;
        case DebugType::Screen: ScreenTab(); break;
        case DebugType::Quality: QualityTab(); break;
        case DebugType::Environment: EnvironmentTab(); break;
        case DebugType::Inspector: m_inspector.Draw(Owner().GetWorld()); break;
    }
}

void Debugger2::ConsoleTab() {
    // Clearing comes before the list below is built, so no index collected in this draw can point
    // to a removed entry.
    if (ImGui::Button("Clear")) ClearLogs();
    struct Filter {
        const char* name;
        const char* id;
        int count;
        bool* show;
    };
    // Each filter points at the member flag itself, so its checkbox changes directly what Shown
    // reads further down.
    const Filter filters[] = {{"Info [", "###info", _infoLogCount, &_showInfoLog},
                              {"Warning [", "###warning", _warningLogCount, &_showWarningLog},
                              {"Error [", "###error", _errorLogCount, &_showErrorLog},
                              {"Fatal [", "###fatal", _fatalLogCount, &_showFatalLog}};
    for (const Filter& f : filters) {
        ImGui::SameLine();
        TextColor color(*f.show ? kWhite : kGray);
        // For three info logs the text is Info [3]###info: the part before ### is shown, and the
        // ID stays the same as the count grows.
        ImGui::Checkbox((f.name + std::to_string(f.count) + "]" + f.id).c_str(), f.show);
    }
    if (m_droppedLogs > 0) {
        ImGui::SameLine();
        TextColor color(kGray);
        Label(std::to_string(m_droppedLogs) + " older dropped");
    }

    // The whole list is filtered every pass; only the rows in view build their labels.
    if (ImGui::BeginChild("##logs", ImVec2(0.0f, 165.0f), true)) {
        // Maps visible rows to log indices. With an info, a warning and an error stored and info
        // hidden, it holds 1 and 2, so row 0 shows entry 1.
        std::vector<int> listed;
        for (size_t i = 0; i < _logInformations.size(); ++i)
            if (Shown(_logInformations[i])) listed.push_back(int(i));
        ImGuiListClipper clipper;
        clipper.Begin(int(listed.size()));
        while (clipper.Step())
            for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
                int index = listed[size_t(row)];
                const LogData& entry = _logInformations[size_t(index)];
                // Every row uses the same checkbox label, so the log index is pushed to give each
                // its own ID.
                ImGui::PushID(index);
                bool selected = index == _currentLogIndex;
                // Only ticking changes the selection: ticking another row moves it there, and
                // unticking the selected row leaves it selected.
                if (ImGui::Checkbox("##select", &selected) && selected) _currentLogIndex = index;
                TextColor color(EntryColor(entry.type));
                ImGui::SameLine();
                Label("[" + entry.type + "] ");
                ImGui::SameLine(0.0f, 0.0f);
                Label("[" + entry.time + "] ");
                ImGui::SameLine(0.0f, 0.0f);
                Label(entry.message);
                ImGui::PopID();
            }
        // The scroll values belong to the current window, so they are read before EndChild.
        _scrollLogView = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    }
    ImGui::EndChild();

    // Title 20, padding 10, tabs 30, filters 20, the list's 165, this pane's 100 and three gaps of
    // 4 make 357 of the window's 360. The window itself does not scroll, so a taller pane would be
    // cut off.
    if (ImGui::BeginChild("##detail", ImVec2(0.0f, 100.0f), true)) {
        // Covers the state with nothing selected, where the index is -1.
        if (_currentLogIndex >= 0 && size_t(_currentLogIndex) < _logInformations.size()) {
            const LogData& entry = _logInformations[size_t(_currentLogIndex)];
            // A wrap position of 0 wraps at the right edge of the pane, so long messages and stack
            // traces need no sideways scrolling.
            ImGui::PushTextWrapPos(0.0f);
            Label(entry.message + "\r\n\r\n" + entry.stackTrace);
            ImGui::PopTextWrapPos();
        }
        _scrollCurrentLogView = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    }
    ImGui::EndChild();
}

void Debugger2::MemoryTab() {
    Label("Memory Information");
    // Zero lines leave only the padding, an empty strip under the heading.
    BeginBox("##memory", 0);
    ImGui::EndChild();
    if (ImGui::Button("卸载未使用的资源")) engine::ResourceStore::Instance().UnloadUnused();
    // The nearest thing to a collection here: the heap hands the memory it holds free back.
    if (ImGui::Button("使用GC垃圾回收")) malloc_trim(0);
}

void Debugger2::SystemTab() {
    Label("System Information");
    // Read when the tab is first drawn and kept afterwards, so the values are not queried on every
    // frame. Without a current GUI pass the renderer is passed as null.
    if (!m_device) {
        const engine::GuiPass* pass = engine::GuiPass::Current();
        m_device = engine::DeviceInfo::Read(pass ? pass->Renderer() : nullptr);
    }
    const engine::DeviceInfo& d = *m_device;
    if (ImGui::BeginChild("##system", ImVec2(0.0f, 0.0f), true)) {
        auto mb = [](int v) { return std::to_string(v) + "MB"; };
        Label("操作系统：" + d.operatingSystem);
        Label("系统内存：" + mb(d.systemMemoryMB));
        Label("处理器：" + d.processorType);
        Label("处理器数量：" + std::to_string(d.processorCount));
        Label("显卡：" + d.graphicsDeviceName);
        Label("显卡类型：" + d.graphicsDeviceType);
        Label("显存：" + mb(d.graphicsMemoryMB));
        Label("显卡标识：" + std::to_string(d.graphicsDeviceID));
        Label("显卡供应商：" + d.graphicsDeviceVendor);
        Label("显卡供应商标识码：" + std::to_string(d.graphicsDeviceVendorID));
        Label("设备模式：" + d.deviceModel);
        Label("设备名称：" + d.deviceName);
        Label("设备类型：" + d.deviceType);
        Label("设备标识：" + d.deviceUniqueIdentifier);
        _scrollSystemView = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    }
    ImGui::EndChild();
}

void Debugger2::ScreenTab() {
    Label("Screen Information");
    // The line count sets the height of the box and must match the number of labels inside; the
    // same holds for the other boxes.
    if (BeginBox("##screen", 2)) {
        int refresh = engine::DeviceInfo::DisplayRefreshRate();
        char dpi[32];
        std::snprintf(dpi, sizeof dpi, "%.1f", double(engine::Screen::Dpi()));
        Label(std::string("DPI：") + dpi);
        Label("分辨率：" + std::to_string(engine::Screen::Width()) + " x " + std::to_string(engine::Screen::Height()) +
              " @ " + std::to_string(refresh) + "Hz");
    }
    ImGui::EndChild();
    // Keeps the current width and height and only flips the full screen state.
    if (ImGui::Button("全屏"))
        engine::Screen::SetResolution(engine::Screen::Width(), engine::Screen::Height(), !engine::Screen::FullScreen());
}

void Debugger2::QualityTab() {
    Label("Quality Information");
    if (BeginBox("##quality", 1)) {
        // The lowest level is tested first, so if a level were both lowest and highest it would be
        // marked as lowest. Levels in between get no suffix.
        const char* suffix = engine::Quality::IsLowest() ? " [最低]" : engine::Quality::IsHighest() ? " [最高]" : "";
        Label("图形质量：" + engine::Quality::LevelName() + suffix);
    }
    ImGui::EndChild();
    if (ImGui::Button("降低一级图形质量")) engine::Quality::DecreaseLevel();
    if (ImGui::Button("提升一级图形质量")) engine::Quality::IncreaseLevel();
}

void Debugger2::EnvironmentTab() {
    Label("Environment Information");
    const engine::ApplicationInfo& app = engine::Application::Info();
    if (BeginBox("##environment", 4)) {
        Label("项目名称：" + app.productName);
        Label("项目版本：" + app.version);
        Label(std::string("Forge版本：") + engine::Application::EngineVersion());
        Label("公司名称：" + app.companyName);
    }
    ImGui::EndChild();
    if (ImGui::Button("退出程序")) Owner().GetWorld().RequestQuit("debug console");
}

}  // namespace QORVA::Basic
