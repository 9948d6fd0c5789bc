/*
 * Draws the scene tree beside the fields of the selected object and applies edits straight to the
 * live components. Within one Draw, TreeRow may change m_selected, and Fields then shows the new
 * selection at once. Field values travel as JSON: SaveFields writes a component out, EditValue
 * alters a value in place according to its JSON type and described kind, and LoadFields puts back
 * just the field that changed. The same SceneContext serves saving and loading, so a reference is
 * written and resolved by one path format.
 */
#include "basic/debug/inspector.h"

#include <imgui.h>

#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"

namespace QORVA::Basic {
namespace {

constexpr float kTreeWidth = 210.0f;
constexpr float kEditorWidth = 150.0f;
constexpr size_t kTextEditBytes = 256;  // longer strings are shown, not edited
const ImVec4 kGray{0.5f, 0.5f, 0.5f, 1.0f};

// Climbs from the object to its root, putting each parent's name in front, which gives
// "Level/Gate/Lock" for a Lock two levels down. Siblings with equal names share a path.
std::string PathOf(const engine::SceneObject& object) {
    std::string path = object.Name();
    for (engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->Owner().Name() + "/" + path;
    return path;
}

// References are shown, and read back, as the path of the object in the live scene.
class SceneContext final : public engine::SaveContext, public engine::LoadContext {
public:
    explicit SceneContext(engine::World& world) : world_(world) {}
    // A component is written as its owner's path, so the text does not tell which component was
    // meant. Targets that are neither objects nor components give "".
    std::string ReferencePath(const engine::Object& target) override {
        if (auto* object = dynamic_cast<const engine::SceneObject*>(&target)) return PathOf(*object);
        if (auto* component = dynamic_cast<const engine::Component*>(&target)) return PathOf(component->Owner());
        return {};
    }
    engine::SceneObject* ResolveObject(const std::string& path) override {
        size_t slash = path.find('/');
        // "Level/Gate/Lock" splits into the root name "Level" and the rest "Gate/Lock", which the
        // root's transform looks up. Without a slash the count is npos and the whole path is the
        // root name.
        std::string_view top = std::string_view(path).substr(0, slash);
        for (size_t i = 0; i < world_.RootCount(); ++i) {
            engine::SceneObject& root = world_.Root(i);
            if (root.Name() != top) continue;
            if (slash == std::string::npos) return &root;
            engine::Transform* t = root.GetTransform().Find(std::string_view(path).substr(slash + 1));
            return t ? &t->Owner() : nullptr;
        }
        return nullptr;
    }

private:
    engine::World& world_;
};

void ReadOnly(const char* label, const std::string& text) {
    // The "%s" matters: text from the scene may contain percent signs, which must not be read as a
    // format.
    ImGui::TextColored(kGray, "%s", text.c_str());
    ImGui::SameLine();
    ImGui::TextUnformatted(label);
}

// Kinds whose saved form is not what a developer edits: they are shown as they are saved.
bool ShownOnly(std::string_view kind) {
    return kind == "reference" || kind == "asset" || kind == "enumeration" || kind == "layer mask" ||
           kind == "argument";
}

// Edits one saved value in place by its JSON form; true when the developer changed it. `kind`
// is the field's described kind, empty inside records and lists.
bool EditValue(const char* label, engine::Json& value, std::string_view kind) {
    // The label joins the ID stack so that equal member names in different records, such as two
    // "x" fields, stay separate widgets.
    ImGui::PushID(label);
    bool changed = false;
    // Null is tested first because a described field absent from the saved form arrives here as
    // null.
    if (value.is_null()) {
        ReadOnly(label, "none");
    } else if (ShownOnly(kind)) {
        ReadOnly(label, value.is_string() ? value.get<std::string>() : value.dump());
    } else if (value.is_boolean()) {
        bool v = value.get<bool>();
        if ((changed = ImGui::Checkbox(label, &v))) value = v;
    } else if (value.is_number_integer()) {
        // Beyond an int (large counts, unsigned values) the field is shown, not edited.
        bool fits = value.is_number_unsigned() ? value.get<unsigned long long>() <= unsigned(INT_MAX)
                                               : value.get<long long>() >= INT_MIN && value.get<long long>() <= INT_MAX;
        // The 0 is only a filler: a value that does not fit takes the read-only branch, so the
        // filler is neither shown nor stored.
        int v = fits ? value.get<int>() : 0;
        if (!fits) ReadOnly(label, value.dump());
        else if ((changed = ImGui::InputInt(label, &v))) value = v;
    } else if (value.is_number()) {
        // Whole numbers were caught above, since is_number is true for them as well. The value is
        // written back only on a change, so an untouched double keeps the precision that the float
        // and the three decimals lose.
        float v = value.get<float>();
        if ((changed = ImGui::InputFloat(label, &v, 1.0f, 10.0f, "%.3f"))) value = v;
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        char buffer[kTextEditBytes];
        // The buffer must hold the terminator too: 255 bytes can be edited, 256 are shown
        // shortened.
        if (text.size() >= sizeof buffer) {
            ReadOnly(label, text.substr(0, 40) + "...");
        } else {
            std::memcpy(buffer, text.c_str(), text.size() + 1);
            if ((changed = ImGui::InputText(label, buffer, sizeof buffer))) value = std::string(buffer);
        }
    } else if (kind == "colour" && value.size() == 4) {
        float c[4];
        for (size_t i = 0; i < 4; ++i) c[i] = value[i].get<float>();
        if ((changed = ImGui::ColorEdit4(label, c))) value = {c[0], c[1], c[2], c[3]};
    } else if (kind == "vector" && value.size() >= 2 && value.size() <= 4) {
        float f[4] = {};
        // All components pass through float, and one edit rewrites the whole vector, not just the
        // component touched.
        for (size_t i = 0; i < value.size(); ++i) f[i] = value[i].get<float>();
        int n = int(value.size());
        if ((changed = ImGui::InputScalarN(label, ImGuiDataType_Float, f, n, nullptr, nullptr, "%.3f")))
            for (size_t i = 0; i < value.size(); ++i) value[i] = f[i];
    } else if (ImGui::TreeNode(label, "%s (%zu)", label, value.size())) {
        if (value.is_object()) {
            // The recursive call stands left of the || on purpose: with `changed` first,
            // short-circuiting would stop drawing the members after an edited one for that frame.
            // The list loop below does the same.
            for (auto it = value.begin(); it != value.end(); ++it)
                changed = EditValue(it.key().c_str(), it.value(), "") || changed;
        } else {
            for (size_t i = 0; i < value.size(); ++i)
                changed = EditValue(("[" + std::to_string(i) + "]").c_str(), value[i], "") || changed;
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
    return changed;
}

// The object's active state and a component's enabled state are traced as fields named
// "active" (without a component) and "enabled".
void TraceEdit(const std::string& object, const std::string& component, const std::string& field,
               const engine::Json& value) {
    // Leaving here spares building the JSON when tracing is off.
    if (!engine::Trace::Enabled()) return;
    nlohmann::json fields{{"op", "edit"}, {"object", object}, {"field", field}, {"value", value}};
    if (!component.empty()) fields["component"] = component;
    engine::Trace::Write("inspect", fields);
}

}  // namespace

void Inspector::Draw(engine::World& world) {
    if (ImGui::BeginChild("##tree", ImVec2(kTreeWidth, 0.0f), true, ImGuiWindowFlags_HorizontalScrollbar)) {
        for (size_t i = 0; i < world.RootCount(); ++i) TreeRow(world.Root(i));
    }
    // EndChild is due whatever BeginChild returned, unlike TreePop, so it stays outside the
    // condition.
    ImGui::EndChild();
    ImGui::SameLine();
    if (ImGui::BeginChild("##fields", ImVec2(0.0f, 0.0f), true)) {
        if (engine::SceneObject* selected = m_selected.Get()) Fields(*selected);
        else ImGui::TextColored(kGray, "Select an object on the left.");
    }
    ImGui::EndChild();
}

void Inspector::TreeRow(engine::SceneObject& object) {
    engine::Transform& t = object.GetTransform();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (t.ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (&object == m_selected.Get()) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.ActiveSelf()) ImGui::PushStyleColor(ImGuiCol_Text, kGray);
    // The object's address serves as the ID, so siblings with equal names unfold independently.
    bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.Name().c_str());
    if (!object.ActiveSelf()) ImGui::PopStyleColor();
    // A click on the arrow also counts as a click on the row; the toggle test keeps unfolding from
    // selecting. Pressing the selected row again writes no second trace event.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen() && &object != m_selected.Get()) {
        m_selected = &object;
        if (engine::Trace::Enabled()) engine::Trace::Write("inspect", {{"op", "select"}, {"object", PathOf(object)}});
    }
    // TreeNodeEx pushes a tree level only when it returns true, so a closed row must leave before
    // TreePop.
    if (!open) return;
    for (size_t i = 0; i < t.ChildCount(); ++i) TreeRow(t.Child(i).Owner());
    ImGui::TreePop();
}

void Inspector::Fields(engine::SceneObject& object) {
    const std::string path = PathOf(object);
    ImGui::TextUnformatted(path.c_str());
    bool active = object.ActiveSelf();
    if (ImGui::Checkbox("active", &active)) {
        object.SetActive(active);
        TraceEdit(path, "", "active", active);
    }
    SceneContext ctx(object.GetWorld());
    ImGui::PushItemWidth(kEditorWidth);
    // A toggle runs the component's hooks, which may add components: walk a copy of the list.
    std::vector<engine::Component*> components;
    for (const auto& owned : object.Components()) components.push_back(owned.get());
    for (engine::Component* each : components) {
        engine::Component& component = *each;
        const engine::ClassInfo* cls = engine::ClassOfObject(component);
        // Two components of one class have the same labels; the address keeps their widgets apart.
        ImGui::PushID(&component);
        if (!cls) {
            ImGui::TextColored(kGray, "%s (not described)", typeid(component).name());
        } else if (ImGui::CollapsingHeader(cls->FullName().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            bool enabled = component.Enabled();
            if (ImGui::Checkbox("enabled", &enabled)) {
                component.SetEnabled(enabled);
                TraceEdit(path, cls->FullName(), "enabled", enabled);
            }
            // Saving comes after the enabled toggle, so values changed by the component's hooks
            // show in this same frame. The fields are saved afresh on each draw, so a refused edit
            // is not carried over.
            engine::Json saved = engine::SaveFields(component, ctx);
            for (const engine::FieldInfo* field : cls->AllFields()) {
                // Indexing adds a null entry when the field was not saved; EditValue shows it as
                // "none" and reports no change.
                engine::Json& value = saved[field->name];
                if (!EditValue(field->name.c_str(), value, field->typeName)) continue;
                try {
                    // The JSON holds this one field, for example {"speed": 2.5}, so the edit does
                    // not write the others back.
                    engine::LoadFields(component, engine::Json{{field->name, value}}, ctx);
                } catch (const engine::ContentError& e) {
                    engine::Log::Warning("inspector: " + path + ", " + cls->FullName() + ": " + e.what());
                    // Skips the trace, which therefore records only edits the component accepted.
                    continue;
                }
                TraceEdit(path, cls->FullName(), field->name, value);
            }
        }
        ImGui::PopID();
    }
    ImGui::PopItemWidth();
}

}  // namespace QORVA::Basic
