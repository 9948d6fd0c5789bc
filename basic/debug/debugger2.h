// Debugger2: the developer overlay placed in a scene — a small draggable window "DEBUGGER" that
// shows the frame rate and, expanded, seven tabs: the captured engine log with filters and
// details, memory actions, device information, screen settings, graphics quality, application
// information and the inspector of the live scene (inspector.h).
//
// - AllowDebugging (content sets it) is the master switch: log capture, frame counting and
//   drawing happen only while it is true; log capture is decided once, on the first frame.
// - First frame: subscribe to the engine's log notification (when allowed) and, in every case,
//   mark the scene object to survive scene loads (top-level objects only, as for any survivor).
//   Destruction ends the subscription.
// - Frame rate: frames counted since the last measurement, measured whenever a second or more of
//   real time has passed since it; the first measurement runs from start-up (time 0).
// - Log messages are kept oldest first, up to the newest kMaxLogs; older ones are dropped as new
//   ones arrive (a long session would otherwise grow without end) and the console tab shows how
//   many were. The counters count every message captured; "Clear" empties the list and resets
//   them and the dropped count. The selection follows its entry and is lost when it is dropped. The frame-rate text
//   turns yellow once a warning was captured and red once an error (or exception) was; red wins, assertions ("Fatal")
//   leave the colour alone.
// - Drawing happens in the GUI pass (engine/gui/gui_pass.h); without a pass nothing is drawn
//   but capture and counting go on. The list draws only the rows in view.
// Main thread only: the log notification runs on the thread that logs, which is the main one.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "basic/debug/inspector.h"
#include "engine/gui/gui_pass.h"
#include "engine/log/log.h"
#include "engine/math/vector.h"
#include "engine/platform/device_info.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/rect.h"
#include "engine/scene/component.h"

namespace QORVA::Basic {

// One captured log message.
struct LogData {
    std::string time;  // local wall-clock time of capture, "HH:mm:ss"
    std::string type;  // "Info", "Warning", "Error" or "Fatal"
    std::string message;
    std::string stackTrace;
};

enum class DebugType { Console = 0, Memory = 1, System = 2, Screen = 3, Quality = 4, Environment = 5, Inspector = 6 };

class Debugger2 : public engine::Component {
public:
    // The most log messages kept; a day of busy logging stays a few megabytes.
    static constexpr size_t kMaxLogs = 2000;

    bool AllowDebugging = true;

    // --- Read-only state, for tools and tests
    struct LogCounts {
        int info = 0, warning = 0, error = 0, fatal = 0;
        friend bool operator==(const LogCounts&, const LogCounts&) = default;
    };
    int Fps() const { return _fps; }
    engine::Color FpsColor() const { return _fpsColor; }
    bool Expanded() const { return _expansion; }
    engine::Rect WindowRect() const { return _windowRect; }
    DebugType CurrentTab() const { return _debugType; }
    const std::deque<LogData>& Logs() const { return _logInformations; }
    // Messages dropped from the front of the list since the last clearing.
    size_t DroppedLogs() const { return m_droppedLogs; }
    int CurrentLogIndex() const { return _currentLogIndex; }
    LogCounts Counts() const { return {_infoLogCount, _warningLogCount, _errorLogCount, _fatalLogCount}; }
    // The object the inspector tab shows, or nullptr.
    engine::SceneObject* Inspected() const { return m_inspector.Selected(); }

    static void Describe(engine::ClassBuilder<Debugger2>& c);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LogHandler(const std::string& condition, const std::string& stackTrace, engine::LogLevel type);
    void DrawWindow();
    void ShrinkGUIWindow(int windowId);
    void ExpansionGUIWindow(int windowId);
    void ConsoleTab();
    void MemoryTab();
    void SystemTab();
    void ScreenTab();
    void QualityTab();
    void EnvironmentTab();
    void ClearLogs();
    bool Shown(const LogData& entry) const;

    DebugType _debugType = DebugType::Console;
    std::deque<LogData> _logInformations;
    int _currentLogIndex = -1;
    int _infoLogCount = 0;
    int _warningLogCount = 0;
    int _errorLogCount = 0;
    int _fatalLogCount = 0;
    bool _showInfoLog = true;
    bool _showWarningLog = true;
    bool _showErrorLog = true;
    bool _showFatalLog = true;
    engine::Vec2 _scrollLogView;
    engine::Vec2 _scrollCurrentLogView;
    engine::Vec2 _scrollSystemView;
    bool _expansion = false;
    engine::Rect _windowRect{0.0f, 0.0f, 100.0f, 60.0f};
    int _fps = 0;
    engine::Color _fpsColor;  // white
    int _frameNumber = 0;
    double _lastShowFPSTime = 0.0;

    size_t m_droppedLogs = 0;
    engine::LogSubscription m_logSubscription;
    engine::GuiDrawer m_drawer;
    std::optional<engine::Vec2> m_shownAt;       // where the GUI last put the window (it may be dragged)
    std::optional<engine::DeviceInfo> m_device;  // read when the System tab is first shown
    Inspector m_inspector;
};

}  // namespace QORVA::Basic
