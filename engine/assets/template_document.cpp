/*
 * Reads JSON text into a tree of nodes and builds scene objects from that tree. Reading parses the
 * text, limits its nesting, fills the nodes recursively and then loads each field into a prototype
 * component. Building creates the objects and components first, loads the same fields again with
 * references resolved to live objects, and activates the trees last. In both halves the fields
 * come after the whole tree, because a reference may name an object that appears later in the
 * file. The list of content modules is shared by all documents and must hold a module before a
 * file using its classes is read.
 */
#include "engine/assets/template_document.h"

#include <algorithm>

#include "engine/assets/template.h"
#include "engine/reflect/module.h"
#include "engine/scene/world.h"

namespace engine::detail {
namespace {

constexpr int kMaxDepth = 64;
// Counts JSON levels, not scene objects: a child object costs two, its parent's "children" array
// and itself, so a direct child of a template's root sits at level 3.
constexpr size_t kMaxValueDepth = 128;

// Depth of nested arrays and objects, walked without recursion so that no file can exhaust the
// stack (copies and field reads of the value recurse).
size_t ValueDepth(const Json& root) {
    // Only arrays and objects count: {"a": [1]} gives 2, with the object at 1, the array at 2 and
    // the number skipped. A bare scalar gives 0.
    size_t deepest = 0;
    std::vector<std::pair<const Json*, size_t>> stack{{&root, 1}};
    while (!stack.empty()) {
        auto [j, depth] = stack.back();
        stack.pop_back();
        if (!j->is_structured()) continue;
        deepest = std::max(deepest, depth);
        // The caller only asks whether the limit is passed, so the walk stops at the first value
        // beyond it and the result is then not the full depth.
        if (deepest > kMaxValueDepth) break;
        for (auto& child : *j) stack.emplace_back(&child, depth + 1);
    }
    return deepest;
}

// Returned by reference so that UseContentModule can append. The order matters: FindContentClass
// searches from the front and takes the first match.
std::vector<std::string>& ContentModules() {
    // The layers' modules; tests and tools add their own with Template::UseModule.
    static std::vector<std::string> names{"engine", "QORVA-Basic", "Assembly-Gameplay"};
    return names;
}

// A reading error before the place is known in full.
struct Place {
    // Held by reference, so a Place must not outlive the string it was given.
    const std::string& file;
    std::string object;
    std::string component;
    [[noreturn]] void Fail(const std::string& what) const {
        std::string where = file + ": object '" + object + "'";
        if (!component.empty()) where += ", component '" + component + "'";
        throw ContentError(where + ": " + what);
    }
};

// Thrown by the reading context when a reference names a node: reading cannot give the scene
// object it will be, so that field is checked again when building.
struct DeferredReference {};

class ReadContext final : public AssetLoadContext {
public:
    explicit ReadContext(TemplateDocument& document) : document_(document) {}
    SceneObject* ResolveObject(const std::string& path) override {
        // Throwing abandons the load of this field, so the prototype gets no object for it. A path
        // that names no node returns nullptr instead, as BuildContext does.
        if (document_.Resolve(path)) throw DeferredReference{};
        return nullptr;
    }
    void Retain(std::shared_ptr<Asset> asset) override {
        // Compares pointers, so an asset named by several fields is stored once as long as the
        // same object is handed in each time.
        if (std::find(document_.assets.begin(), document_.assets.end(), asset) == document_.assets.end())
            document_.assets.push_back(std::move(asset));
    }

private:
    TemplateDocument& document_;
};

// `third` is the z value used when the file gives two numbers: position [3, 4] becomes (3, 4, 0),
// while scale [2, 2] becomes (2, 2, 1) so that z is not scaled to zero. The size check also keeps
// the loop within the three floats.
Vec3 ReadVector(const Json& j, float third, const Place& at, const char* key) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        at.Fail(std::string("'") + key + "': expected [x, y] or [x, y, z], found " + JsonTypeName(j));
    float f[3] = {0.0f, 0.0f, third};
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            f[i] = detail::FloatAt(j, i);
        } catch (const ContentError& e) {
            at.Fail(std::string("'") + key + "': " + e.what());
        }
    }
    return {f[0], f[1], f[2]};
}

// `at` is taken by value because the component name is added to it here; the caller's place must
// stay free of it for the messages about the object itself. The component joins the node only
// after every check has passed.
void ReadComponent(const Json& j, TemplateNode& node, Place at) {
    if (!j.is_object()) at.Fail("a component must be an object, found " + JsonTypeName(j));
    TemplateComponent out;
    auto cls = j.find("class");
    if (cls == j.end() || !cls->is_string() || cls->get<std::string>().empty())
        at.Fail("a component needs \"class\": the full name of its class");
    at.component = cls->get<std::string>();
    out.cls = FindContentClass(at.component);
    if (!out.cls) at.Fail("unknown class");
    if (!out.cls->HasFactory<Component>()) at.Fail("the class is not a component that content can add");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "class") continue;
        if (it.key() == "enabled") {
            if (!it->is_boolean()) at.Fail("'enabled': expected true or false, found " + JsonTypeName(*it));
            out.enabled = it->get<bool>();
        } else if (it.key() == "fields") {
            if (!it->is_object()) at.Fail("'fields': expected an object, found " + JsonTypeName(*it));
            // Copied out of the parsed text because each build loads the fields again, long after
            // that JSON is gone.
            out.fields = *it;
        } else {
            at.Fail("unknown key '" + it.key() + "' (known: class, enabled, fields)");
        }
    }
    // Only created here. CheckFields loads it once the whole tree is read and references can be
    // looked up.
    out.prototype = out.cls->Create<Component>();
    if (!out.prototype) at.Fail("the class's factory made nothing");
    node.components.push_back(std::move(out));
}

// Fills a node that its caller has already put into the tree, then does the same for each child,
// passing its own path down.
void ReadNode(const Json& j, const std::string& parentPath, int depth, TemplateNode& node, const std::string& file) {
    // Until the name is known, errors show "?" in its place, such as "Panel/?" for a nameless
    // child of "Panel".
    Place at{file, parentPath.empty() ? "?" : parentPath + "/?", ""};
    if (depth > kMaxDepth) at.Fail("objects are nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!j.is_object()) at.Fail("an object must be a JSON object, found " + JsonTypeName(j));
    // Looked up ahead of the loop, since the loop may meet "children" before "name" and the
    // children need this node's finished path.
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
        at.Fail("an object needs a \"name\"");
    node.name = name->get<std::string>();
    node.path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    at.object = node.path;
    // The slash separates the steps of a reference path, so an object called "A/B" would be
    // searched for as B below A and not be found.
    if (node.name.find('/') != std::string::npos) at.Fail("a name cannot hold '/'");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "name") continue;
        if (key == "active") {
            if (!v.is_boolean()) at.Fail("'active': expected true or false, found " + JsonTypeName(v));
            node.active = v.get<bool>();
        } else if (key == "layer") {
            if (!v.is_string()) at.Fail("'layer': expected a layer name, found " + JsonTypeName(v));
            node.layer = World::NameToLayer(v.get<std::string>());
            if (node.layer < 0) at.Fail("'layer': no free layer is left for '" + v.get<std::string>() + "'");
        } else if (key == "tag") {
            if (!v.is_string()) at.Fail("'tag': expected a string, found " + JsonTypeName(v));
            node.tag = v.get<std::string>();
        } else if (key == "position") {
            node.position = ReadVector(v, 0.0f, at, "position");
        } else if (key == "scale") {
            node.scale = ReadVector(v, 1.0f, at, "scale");
        } else if (key == "rotation") {
            PlainContext plain;
            try {
                if (v.is_number()) {
                    float degrees = 0;
                    FieldCodec<float>::Load(degrees, v, plain);
                    node.rotation = Quat::FromEulerZ(degrees);
                } else {
                    FieldCodec<Quat>::Load(node.rotation, v, plain);
                }
            } catch (const ContentError& e) {
                // The codec's message describes only the form it reads, so for anything but a
                // number the text adds that plain degrees are accepted too.
                at.Fail(std::string("'rotation': ") + (v.is_number() ? "" : "degrees about z or ") + e.what());
            }
        } else if (key == "components") {
            if (!v.is_array()) at.Fail("'components': expected an array, found " + JsonTypeName(v));
            for (auto& c : v) ReadComponent(c, node, at);
        } else if (key == "children") {
            if (!v.is_array()) at.Fail("'children': expected an array, found " + JsonTypeName(v));
            // Reserving keeps finished subtrees from being moved as siblings are added. The
            // reference from emplace_back stays valid during the recursion, which grows only the
            // vectors of the child itself.
            node.children.reserve(v.size());
            for (auto& c : v) ReadNode(c, node.path, depth + 1, node.children.emplace_back(), file);
        } else {
            at.Fail("unknown key '" + key +
                    "' (known: name, active, layer, tag, position, rotation, scale, components, children)");
        }
    }
}

// Loads every field into the prototypes, one field at a time so that a reference the reading
// cannot follow leaves the other fields checked.
void CheckFields(TemplateDocument& document, TemplateNode& node, ReadContext& ctx) {
    for (auto& c : node.components) {
        for (auto it = c.fields.begin(); it != c.fields.end(); ++it) {
            Json one = Json::object();
            one[it.key()] = it.value();
            try {
                // A deferred reference ends the load of the whole value, so if it sits inside a
                // larger value, whatever had not been loaded yet is first checked when building.
                LoadFields(*c.prototype, one, ctx);
            } catch (const DeferredReference&) {
            } catch (const ContentError& e) {
                Place{document.file, node.path, c.cls->FullName()}.Fail(e.what());
            }
        }
    }
    for (auto& child : node.children) CheckFields(document, child, ctx);
}

// Follows child names one step at a time; among siblings of the same name the first one wins. The
// result is nullptr as soon as a step matches nothing.
const TemplateNode* StepDown(const TemplateNode* from, std::string_view path) {
    size_t start = 0;
    // For "Body/Hand" the steps start at 0 and 5, and the next start, 10, lies past the size of 9
    // and ends the loop. The `<=` lets a trailing slash give one more, empty step, which matches
    // no child because names are never empty, so "Body/" finds nothing.
    while (from && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view step = path.substr(start, end - start);
        const TemplateNode* next = nullptr;
        for (auto& c : from->children)
            if (c.name == step) {
                next = &c;
                break;
            }
        from = next;
        start = end + 1;
    }
    return from;
}

// Resolves references against the objects being built.
class BuildContext final : public AssetLoadContext {
public:
    // Both arguments are kept by reference and must outlive the context. A template needs its root
    // in `roots` before the first lookup, which uses front().
    BuildContext(const TemplateDocument& document, const std::vector<SceneObject*>& roots)
        : document_(document), roots_(roots) {}
    SceneObject* ResolveObject(const std::string& path) override {
        if (path.empty()) return nullptr;
        if (!document_.scene) {
            if (path == ".") return roots_.front();
            Transform* t = roots_.front()->GetTransform().Find(path);
            return t ? &t->Owner() : nullptr;
        }
        // "Level/Body/Hand" splits into the top-level name "Level" and the rest, "Body/Hand".
        // Without a slash the whole path is the name.
        size_t slash = path.find('/');
        std::string_view first = std::string_view(path).substr(0, slash);
        for (SceneObject* root : roots_) {
            // The first root with the name decides, as in StepDown: if the rest of the path is not
            // below it, later roots of the same name are not tried.
            if (root->Name() != first) continue;
            if (slash == std::string::npos) return root;
            Transform* t = root->GetTransform().Find(std::string_view(path).substr(slash + 1));
            return t ? &t->Owner() : nullptr;
        }
        return nullptr;
    }
    void Retain(std::shared_ptr<Asset>) override {}  // the document holds its assets already

private:
    const TemplateDocument& document_;
    const std::vector<SceneObject*>& roots_;
};

// A component whose fields are still to be loaded. `from` and `node` point into the document,
// which does not change during a build; the node serves only to name the place in errors.
struct PendingFields {
    Component* component;
    const TemplateComponent* from;
    const TemplateNode* node;
};

// Sets up an object that already exists and queues its components without loading them, since a
// reference may name an object not made yet. The queue order is the load order: an object's
// components as listed, then those of its children.
void BuildNode(SceneObject& object, const TemplateNode& node, std::vector<PendingFields>& pending) {
    object.layer = node.layer;
    object.tag = node.tag;
    Transform& t = object.GetTransform();
    t.localPosition = node.position;
    t.localRotation = node.rotation;
    t.localScale = node.scale;
    for (auto& c : node.components) {
        Component& added = object.AddComponent(c.cls->Create<Component>());
        // Done while the tree's root is still inactive, so the component is already off when Build
        // activates the tree.
        if (!c.enabled) added.SetEnabled(false);
        pending.push_back({&added, &c, &node});
    }
    for (auto& child : node.children) {
        SceneObject& made = object.GetWorld().CreateObject(child.name, &t);
        made.SetActive(child.active);
        BuildNode(made, child, pending);
    }
}

}  // namespace

// An empty path means no reference. In a scene the root is only a holder, so "." has no special
// meaning there and is searched for as a name.
const TemplateNode* TemplateDocument::Resolve(std::string_view path) const {
    if (path.empty()) return nullptr;
    if (!scene && path == ".") return &root;
    return StepDown(&root, path);
}

// Unlike Resolve, an empty path gives the starting node, because the path is relative to a node
// and not the value of a reference field.
const TemplateNode* FindChild(const TemplateNode& from, std::string_view path) {
    if (path.empty() || path == ".") return &from;
    return StepDown(&from, path);
}

std::unique_ptr<TemplateDocument> ReadTemplateDocument(std::string_view text, const std::string& file, bool scene) {
    Json j;
    try {
        // The last two arguments make the parser throw on bad text and skip comments.
        j = Json::parse(text, nullptr, true, true);
    } catch (const Json::exception& e) {
        throw ContentError(file + ": " + e.what());
    }
    // Must come before ReadNode, which recurses and copies field values.
    if (ValueDepth(j) > kMaxValueDepth)
        throw ContentError(file + ": values are nested deeper than " + std::to_string(kMaxValueDepth) + " levels");
    auto document = std::make_unique<TemplateDocument>();
    document->file = file;
    document->scene = scene;
    if (!scene) {
        ReadNode(j, "", 0, document->root, file);
    } else if (j.is_array()) {
        // An empty parent path makes each tree's paths start with its own name, "Level" and not
        // "/Level".
        for (auto& tree : j) ReadNode(tree, "", 0, document->root.children.emplace_back(), file);
    } else {
        ReadNode(j, "", 0, document->root.children.emplace_back(), file);
    }
    ReadContext ctx(*document);
    // Also fills the document's asset list, through the context's Retain.
    CheckFields(*document, document->root, ctx);
    return document;
}

namespace {
std::vector<SceneObject*> Build(const TemplateDocument& document, Transform* parent, bool wake) {
    World& world = World::Current();
    std::vector<const TemplateNode*> trees;
    if (document.scene)
        for (auto& c : document.root.children) trees.push_back(&c);
    else trees.push_back(&document.root);

    // Everything is built inactive at the top level, then filled in, then moved and woken.
    std::vector<SceneObject*> made;
    std::vector<PendingFields> pending;
    try {
        for (const TemplateNode* tree : trees) {
            SceneObject& object = world.CreateObject(tree->name);
            // Must come before BuildNode adds components, or they could wake with their fields not
            // loaded.
            object.SetActive(false);
            // Recorded before its contents are built, so that the handler below can destroy it if
            // BuildNode throws.
            made.push_back(&object);
            BuildNode(object, *tree, pending);
        }
        // Made only after all trees stand, because a scene's references may cross from one tree to
        // another.
        BuildContext ctx(document, made);
        for (auto& p : pending) {
            try {
                LoadFields(*p.component, p.from->fields, ctx);
            } catch (const ContentError& e) {
                // Throws a new error with the place added; the outer handler then destroys the
                // copy and passes that error on.
                Place{document.file, p.node->path, p.from->cls->FullName()}.Fail(e.what());
            }
        }
    } catch (...) {
        for (SceneObject* object : made) world.Destroy(*object);
        throw;
    }
    if (!wake) {
        for (SceneObject* object : made) world.Destroy(*object);
        return {};
    }
    // `made` and `trees` run in step, one object per tree. The parent is set before activation so
    // that components wake in their final place, and `false` keeps the local values from the file.
    // A tree whose file says inactive stays asleep.
    for (size_t i = 0; i < made.size(); ++i) {
        if (parent) made[i]->GetTransform().SetParent(parent, false);
        made[i]->SetActive(trees[i]->active);
    }
    return made;
}
}  // namespace

std::vector<SceneObject*> BuildTemplateDocument(const TemplateDocument& document, Transform* parent) {
    return Build(document, parent, true);
}

void TryBuildTemplateDocument(const TemplateDocument& document) { Build(document, nullptr, false); }

const ClassInfo* FindContentClass(std::string_view fullName) {
    // Names without a registered module are skipped, so listing one does no harm.
    for (auto& name : ContentModules())
        if (const Module* m = Module::Find(name))
            for (const ClassInfo* c : m->Classes())
                if (c->FullName() == fullName) return c;
    return nullptr;
}

// Adding a name again changes nothing. The module itself is looked up at each search, so it need
// not exist yet.
void UseContentModule(std::string name) {
    auto& names = ContentModules();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
}

}  // namespace engine::detail
