// The read and checked form of a template or scene file, and the building of scene objects
// from it. Internal to the resource store: content goes through Template and SceneFiles, and
// reads a file's contents through TemplateView (template_view.h).
//
// File format (JSON, comments allowed). An object tree:
//   { "name": "Panel-Level",                 required; no "/" in names
//     "active": true, "layer": "UI", "tag": "",
//     "position": [x, y] or [x, y, z], "rotation": degrees about z or [x, y, z, w],
//     "scale": [x, y] or [x, y, z],
//     "components": [ { "class": "engine.SpriteRenderer", "enabled": true,
//                       "fields": { "sprite": "Girls/Girl1", "_target": "Body/Hand" } } ],
//     "children": [ ...object trees... ] }
// A template file is one tree; a scene file is one tree or an array of top-level trees.
// References inside the file are child paths: in a template from its root ("Body/Hand", "."
// for the root itself), in a scene from a top-level object's name ("Level/Body/Hand").
// Assets are named by store path.
//
// Reading checks the whole file before anything is built: shape, class names, field names,
// value types, reference paths and named assets. What reading cannot see (the component class
// a reference must land on) is checked when building; a build that fails destroys what it made
// before anything woke. Errors are ContentErrors "<file>: object 'A/B', component 'C', field
// 'f': <what>".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/math/vector.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::detail {

struct TemplateComponent {
    const ClassInfo* cls = nullptr;
    bool enabled = true;
    Json fields = Json::object();
    // Made by the class's factory and loaded with the fields, references left empty. Never
    // attached to a scene object: only its field values are read.
    std::unique_ptr<Component> prototype;
};

struct TemplateNode {
    std::string name;
    std::string path;  // for messages: "Panel-Level/Image-Mistake"
    bool active = true;
    int layer = 0;
    std::string tag;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1.0f, 1.0f, 1.0f};
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

struct TemplateDocument {
    std::string file;
    bool scene = false;
    // A template: the one tree. A scene: an unnamed holder whose children are the top-level trees.
    TemplateNode root;
    std::vector<std::shared_ptr<Asset>> assets;  // every asset the file names, kept alive with it

    // The node a reference path names, or nullptr.
    const TemplateNode* Resolve(std::string_view path) const;
};

// The node at a "/"-separated child path below `from` ("" or "." is `from`), or nullptr.
const TemplateNode* FindChild(const TemplateNode& from, std::string_view path);

// Throws ContentError naming the file and the place.
std::unique_ptr<TemplateDocument> ReadTemplateDocument(std::string_view text, const std::string& file, bool scene);

// Builds the document's top-level trees under `parent` (nullptr: the world's top level) in the
// current world and returns them; the trees wake (Awake, OnEnable) only once all are complete.
std::vector<SceneObject*> BuildTemplateDocument(const TemplateDocument& document, Transform* parent);

// Builds the document at the top level without waking anything and asks the world to destroy
// the copy again: finds what only building sees. Throws ContentError like building.
void TryBuildTemplateDocument(const TemplateDocument& document);

// The class content names by its full name, among the modules content may use.
const ClassInfo* FindContentClass(std::string_view fullName);
void UseContentModule(std::string name);

}  // namespace engine::detail
