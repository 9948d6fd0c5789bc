/*
 * Checks authored templates, scenes and assets against what the game's code looks up at run time,
 * and collects one text line per problem. CheckGameContent runs the groups of checks in turn, all
 * writing through one Report into one vector; RegisterGameContentRules hooks that run into the
 * engine's content checker. Templates are inspected as node views, by child path, object name and
 * component, without being instantiated here. Templates in a folder and scenes that fail to load
 * are skipped, while a missing single template, such as a screen, is itself a problem.
 */
#include "game/content_rules.h"

#include <cmath>
#include <map>
#include <optional>

#include "engine/anim/animator.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/content_check.h"
#include "engine/assets/resource_store.h"
#include "engine/assets/scene_files.h"
#include "engine/assets/sprite.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/ad_empty.h"
#include "game/gameplay/box.h"
#include "game/gameplay/girl.h"
#include "game/gameplay/global_business.h"
#include "game/gameplay/level.h"
#include "game/screens/failure_panel.h"
#include "game/screens/level_panel.h"
#include "game/screens/pause_panel.h"
#include "game/screens/start_panel.h"
#include "game/screens/success_panel.h"
#include "game/screens/taskpanel.h"

namespace {

using engine::TemplateNodeView;

// An empty optional counts as lacking the component, so callers can pass a lookup's result
// straight in and report a missing node and a missing component as one problem.
template <class T>
bool Has(const std::optional<TemplateNodeView>& node) {
    return node && node->Has<T>();
}

// Refers to the caller's vector instead of owning one, so that vector must outlive the report.
class Report {
public:
    explicit Report(std::vector<std::string>& problems) : problems_(problems) {}
    void Add(const std::string& file, const std::string& what) { problems_.push_back(file + ": " + what); }

private:
    std::vector<std::string>& problems_;
};

// The templates of a folder that load; those that do not are the engine's own problems.
std::vector<std::shared_ptr<engine::Template>> LoadFolder(const char* folder) {
    std::vector<std::shared_ptr<engine::Template>> out;
    auto& store = engine::ResourceStore::Instance();
    for (auto& path : store.List(engine::Template::Kind(), folder)) {
        // The try sits inside the loop so that one template that throws does not keep the rest of
        // the folder from being checked.
        try {
            if (auto t = store.Load<engine::Template>(path)) out.push_back(std::move(t));
        } catch (const std::exception&) {
        }
    }
    return out;
}

// Turns a throwing load into null, which leaves callers a single test for a template that cannot
// be had.
std::shared_ptr<engine::Template> LoadOne(const char* path) {
    try {
        return engine::ResourceStore::Instance().Load<engine::Template>(path);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// --- Levels

void CheckLevel(Report& report, const engine::Template& t, bool withGirls) {
    // The root must carry a Level, since First<Level> is dereferenced unchecked below. CheckLevels
    // makes sure of it before calling.
    const TemplateNodeView root = t.View().Root();
    const std::string& file = t.View().File();
    const engine::TemplateComponentView c = *root.First<Level>();
    const Level* level = c.As<Level>();
    const LevelData& data = level->LevelData;
    const std::string name = "level " + std::to_string(data.Number);

    for (const std::string& problem : SuccessConditionProblems(data.SuccessCondition))
        report.Add(file, name + ": " + problem);
    if (data.DialogData._dialogMsgs.empty()) report.Add(file, name + ": no dialog line (DialogData._dialogMsgs)");

    if (!Has<engine::Camera>(c.Referenced("_camera"))) report.Add(file, name + ": _camera names no camera");

    if (!Has<engine::SpriteRenderer>(root.Find("Background")))
        report.Add(file, name + ": no direct child \"Background\" with a sprite renderer");

    int boxes = 0;
    // The name and the Box component must be on the same object. When _boxRoot names nothing the
    // count stays 0, so that case ends in the same problem as a root without cabinets.
    if (auto boxRoot = c.Referenced("_boxRoot"))
        boxRoot->Walk([&](const TemplateNodeView& n) {
            if (n.Name().find("Box") != std::string::npos && n.Has<Box>()) ++boxes;
        });
    if (boxes == 0) report.Add(file, name + ": no cabinet (a Box on an object named \"...Box...\" under _boxRoot)");

    // Target points matter only to girls, so without any girl template a level may leave them out.
    if (!withGirls) return;
    int points = 0;
    // Starts from the children, so the name of _posRoot itself can never count as a target point.
    if (auto posRoot = c.Referenced("_posRoot"))
        for (const TemplateNodeView& below : posRoot->Children())
            below.Walk([&](const TemplateNodeView& n) {
                if (n.Name().find("TargetPos") != std::string::npos) ++points;
            });
    if (points < 2)
        report.Add(file, name + ": girls need at least two target points (\"...TargetPos...\" under _posRoot), found " +
                             std::to_string(points));
}

// Works in two passes: the first checks each level and gathers its number, the second looks for
// gaps in the sorted numbers. For levels 1, 2, 2 and 4 the second 2 is reported as taken, then 4
// is reported where 3 is due.
void CheckLevels(Report& report, bool withGirls) {
    std::map<int, std::string> numbers;  // number -> the first file with it
    for (auto& t : LoadFolder(GLOABAL_BUSINESS::PREFAB_LEVELS)) {
        const std::string& file = t->View().File();
        const Level* level = t->Prototype<Level>();
        if (!level) {
            report.Add(file, "the root has no Level component");
            // A template without a Level has no number to offer, so it takes no part in the
            // duplicate and gap checks.
            continue;
        }
        int number = level->LevelData.Number;
        // emplace leaves an existing entry alone, so `it` then points at the first file with this
        // number, which the message names.
        auto [it, added] = numbers.emplace(number, file);
        if (!added) report.Add(file, "level number " + std::to_string(number) + " is taken by " + it->second);
        CheckLevel(report, *t, withGirls);
    }
    if (numbers.empty()) {
        report.Add(GLOABAL_BUSINESS::PREFAB_LEVELS, "no level template");
        return;
    }
    int expected = 1;
    // The map iterates in ascending order, which the gap test relies on; duplicates were already
    // folded into one entry.
    for (auto& [number, file] : numbers) {
        if (number != expected)
            report.Add(file, "level numbers must run 1, 2, 3 ... without gaps: found " + std::to_string(number) +
                                 " where " + std::to_string(expected) + " is due");
        // Continues from the number found, not from the one expected, so one gap gives one
        // problem: for 1, 2, 5, 6 only 5 is reported, and 6 then matches.
        expected = number + 1;
    }
}

// --- Girls and the opened-cabinet visual

template <class... T>
void RequireOn(Report& report, const std::string& file, const TemplateNodeView& node, const std::string& where) {
    // Called once per class in T by the fold below, from left to right, so a node that lacks
    // several components gets one line for each, in the order the caller listed them.
    auto one = [&](const engine::ClassInfo& cls, bool present) {
        if (!present) report.Add(file, where + " has no " + cls.FullName());
    };
    (one(engine::DescriptionOf<T>(), node.Has<T>()), ...);
}

// Returns how many girl templates loaded, including those with problems of their own.
// CheckGameContent uses the count to decide whether levels need target points.
size_t CheckGirls(Report& report) {
    auto girls = LoadFolder(GLOABAL_BUSINESS::PREFAB_GIRLS);
    for (auto& t : girls)
        RequireOn<Girl, engine::Animator, engine::SpriteRenderer, engine::AudioSource>(report, t->View().File(),
                                                                                       t->View().Root(), "the root");
    return girls.size();
}

void CheckOpenBox(Report& report) {
    auto t = LoadOne(GLOABAL_BUSINESS::PREFAB_OPENBOX);
    if (!t) {
        report.Add(GLOABAL_BUSINESS::PREFAB_OPENBOX, "the opened-cabinet template is missing");
        return;
    }
    const std::string& file = t->View().File();
    RequireOn<OpenBox>(report, file, t->View().Root(), "the root");
    // Box::OpenBox looks for the cabinet's animator on this same direct child, so the two names
    // must change together.
    if (auto sp = t->View().Root().Find("BoxSp")) RequireOn<engine::Animator>(report, file, *sp, "\"BoxSp\"");
    else report.Add(file, "no child \"BoxSp\"");
}

// --- Screens

enum class Widget { Image, Text, Slider, Rect };

// `children` are paths from the root, with slashes between levels, and each must lead to the given
// widget. `buttons` are bare object names that may sit at any depth. The pointers are not owned,
// so the strings must live as long as the table.
struct PanelNeeds {
    const char* path;
    std::vector<std::pair<const char*, Widget>> children;
    std::vector<const char*> buttons;
};

// What each screen looks up (child path and component) and the buttons it answers to.
const std::vector<PanelNeeds>& Screens() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. A panel that starts looking up another child or answering to another button needs its
    // entry here, or the checker will not notice when it is missing.
    static const std::vector<PanelNeeds> screens{
        {GLOABAL_BUSINESS::PANEL_START,
         {{"Text-Hint", Widget::Text}, {"Text-HintKeys", Widget::Text}},
         {"Button-StartGame", "Button-ExitGame"}},
        {GLOABAL_BUSINESS::PANEL_LEVEL,
         {{"Slider-TimeLimit", Widget::Slider},
          {"Slider-TaskCompleted", Widget::Slider},
          {"Image-Mistake/Text-Mistake", Widget::Text},
          {"Image-DayFrame/Image-Day", Widget::Image},
          {"Window-Dialog/Text-Dialog", Widget::Text},
          {"Slider-TimeLimit/Text-TimeLimit", Widget::Text},
          {"Slider-TaskCompleted/Text-TaskCompleted", Widget::Text},
          {"Window-Dialog", Widget::Image},
          {"Strip-Cabinets", Widget::Rect},
          {"Strip-Cabinets/Dot1", Widget::Image},
          {"Judgement-Right", Widget::Rect},
          {"Judgement-Wrong", Widget::Rect}},
         {"Button-Pause", "Button-Task", "Button-Left", "Button-Right", "Button-Capture"}},
        {GLOABAL_BUSINESS::PANEL_PAUSE,
         {{"Text-Hint", Widget::Text}, {"Text-HintKeys", Widget::Text}},
         {"Button-BackToStart", "Button-ContinueGame", "Button-Pause"}},
        {GLOABAL_BUSINESS::PANEL_TASK,
         {{"Button-SuccessCondition", Widget::Image},
          {"Text-Goal", Widget::Text},
          {"Text-Hint", Widget::Text},
          {"Text-HintKeys", Widget::Text}},
         {"Button-SuccessCondition"}},
        {GLOABAL_BUSINESS::PANEL_SUCCESS,
         {{"Image-SuccessCondition", Widget::Image},
          {"Image-Window/Text-Title", Widget::Text},
          {"Text-Stats", Widget::Text},
          {"Button-NextLevel", Widget::Image},
          {"Button-NextLevel/Text", Widget::Text}},
         {"Button-NextLevel"}},
        {GLOABAL_BUSINESS::PANEL_FAILURE,
         {{"Image-SuccessCondition", Widget::Image},
          {"Image-Failure1", Widget::Image},
          {"Image-Failure2", Widget::Image},
          {"Text-Stats", Widget::Text}},
         {"Button-RestartGame"}},
    };
    return screens;
}

bool HasWidget(const TemplateNodeView& n, Widget w) {
    switch (w) {
        case Widget::Image: return n.Has<engine::Image>();
        case Widget::Text: return n.Has<engine::Text>();
        case Widget::Slider: return n.Has<engine::Slider>();
        case Widget::Rect: return n.Has<engine::RectTransform>();
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets
    // compilers warn when a new Widget is not handled.
    return false;
}

// The names go into problem lines, so each must match the component HasWidget tests for the same
// value.
const char* WidgetName(Widget w) {
    switch (w) {
        case Widget::Image: return "engine.Image";
        case Widget::Text: return "engine.Text";
        case Widget::Slider: return "engine.Slider";
        case Widget::Rect: return "engine.RectTransform";
    }
    return "";
}

void CheckScreens(Report& report) {
    for (const PanelNeeds& needs : Screens()) {
        auto t = LoadOne(needs.path);
        if (!t) {
            report.Add(needs.path, "the screen's template is missing");
            // With no template there is nothing to search, so the screen gets this one line
            // instead of one for every child and button.
            continue;
        }
        const std::string& file = t->View().File();
        const TemplateNodeView root = t->View().Root();
        RequireOn<engine::RectTransform>(report, file, root, "the root");
        for (auto& [path, widget] : needs.children) {
            auto n = root.Find(path);
            // A missing child is reported as missing only; its component is tested just when the
            // node exists.
            if (!n) report.Add(file, std::string("no child \"") + path + "\"");
            else if (!HasWidget(*n, widget))
                report.Add(file, std::string("\"") + path + "\" has no " + WidgetName(widget));
        }
        for (const char* button : needs.buttons) {
            // One matching object anywhere in the tree is enough, and a hit is kept for the rest
            // of the walk. Name and Button must be on the same object, so a namesake without the
            // component neither satisfies the rule nor breaks it.
            bool found = false;
            root.Walk(
                [&](const TemplateNodeView& n) { found = found || (n.Name() == button && n.Has<engine::Button>()); });
            if (!found) report.Add(file, std::string("no button named \"") + button + "\"");
        }
    }
}

// --- Sounds and pictures the code plays or shows by path

void CheckAssetsByPath(Report& report) {
    // These are looked up by path and not loaded, so a problem here means that the store finds
    // nothing under that path. A new sound constant has to be added to this list to be covered.
    const char* sounds[] = {GLOABAL_BUSINESS::MUSIC_BACKGROUND, GLOABAL_BUSINESS::MUSIC_WALK,
                            GLOABAL_BUSINESS::MUSIC_CAPTURED,   GLOABAL_BUSINESS::MUSIC_CORRECT,
                            GLOABAL_BUSINESS::MUSIC_MISTAKE,    GLOABAL_BUSINESS::MUSIC_CLICK,
                            GLOABAL_BUSINESS::MUSIC_TICK,       GLOABAL_BUSINESS::MUSIC_SUCCESS,
                            GLOABAL_BUSINESS::MUSIC_FAILURE,    GLOABAL_BUSINESS::MUSIC_ALLCLEAR};
    auto& store = engine::ResourceStore::Instance();
    for (const char* path : sounds)
        if (!store.Locate(engine::AudioClip::Kind(), path)) report.Add(path, "the sound is missing");
    if (!store.Locate(engine::Sprite::Kind(), SuccessPanel::HOME_SPRITE))
        report.Add(SuccessPanel::HOME_SPRITE, "the all-clear screen's picture is missing");
}

// --- The ad front

void CheckAdFront(Report& report, const std::string& file, const TemplateNodeView& front) {
    // Both dialogs need the two buttons, but only the one marked `withText` must also have a
    // Text_Dialog child.
    struct Dialog {
        const char* path;
        bool withText;
    };
    for (const Dialog& d :
         {Dialog{"CustomCanvas/Panel/LoopDialog", false}, Dialog{"CustomCanvas/Panel/RewardDialog", true}}) {
        auto dialog = front.Find(d.path);
        if (!dialog) {
            report.Add(file, "the ad front '" + front.Name() + "' has no \"" + d.path + "\"");
            // Skips the button and text checks, which would dereference the dialog that was not
            // found.
            continue;
        }
        for (const char* name : {"Button_No", "Button_Yes"}) {
            if (!Has<engine::Button>(dialog->Find(name)))
                report.Add(file, std::string("\"") + d.path + "/" + name + "\" is missing or has no engine.Button");
        }
        if (!d.withText) continue;
        if (!Has<engine::Text>(dialog->Find("Text_Dialog")))
            report.Add(file, std::string("\"") + d.path + "/Text_Dialog\" is missing or has no engine.Text");
    }
}

void CheckScenes(Report& report, const std::string& scenesDirectory) {
    std::vector<std::string> scenes;
    try {
        scenes = engine::SceneFiles::ReadBuildList(scenesDirectory);
    } catch (const std::exception&) {
        return;  // the engine's checker reports the build list
    }
    for (auto& scene : scenes) {
        // Declared outside the try so that it outlives it; the `continue` in the handler ensures
        // it holds a view when used below.
        std::optional<engine::TemplateView> view;
        try {
            view = engine::SceneFiles::Read(scenesDirectory, scene);
        } catch (const std::exception&) {
            continue;  // reported by the engine's checker
        }
        // Searches every tree of the scene for AdEmpty at any depth. A scene without one adds no
        // problem, because the ad front is optional.
        for (const TemplateNodeView& tree : view->Root().Children())
            tree.Walk([&](const TemplateNodeView& n) {
                if (n.Has<AdEmpty>()) CheckAdFront(report, view->File(), n);
            });
    }
}

}  // namespace

// Girls go first because their count decides whether levels need target points. The other checks
// do not depend on each other, and their order only sets the order of the lines.
std::vector<std::string> CheckGameContent(const std::string& scenesDirectory) {
    std::vector<std::string> problems;
    Report report(problems);
    size_t girls = CheckGirls(report);
    CheckLevels(report, girls > 0);
    CheckOpenBox(report);
    CheckScreens(report);
    CheckAssetsByPath(report);
    CheckScenes(report, scenesDirectory);
    return problems;
}

void RegisterGameContentRules(const std::string& scenesDirectory) {
    // The first call fixes the directory for the whole run; a later call with another directory is
    // ignored.
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Captures the directory by value, since the rule may run after the caller's string is gone.
    engine::ContentCheck::AddRule([scenesDirectory](std::vector<std::string>& problems) {
        // An exception becomes one problem line, so it does not escape into the checker. The lines
        // CheckGameContent had gathered up to then are lost with its local vector.
        try {
            for (auto& p : CheckGameContent(scenesDirectory)) problems.push_back(std::move(p));
        } catch (const std::exception& e) {
            problems.push_back(std::string("game content rules: ") + e.what());
        }
    });
}
