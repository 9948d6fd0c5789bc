// Template: a ready-made tree of scene objects with their components and field values, read
// from a template file of the resource store (format: template_document.h).
//
// - Loading reads and checks the whole file; a template that loads is one that builds.
// - Instantiate makes a new copy of the tree in the current world under `parent` (nullptr: the
//   top level), keeping the template's local position, rotation and scale relative to the
//   parent. References inside the template land on the copy's own objects; the copy owns its
//   field values. The copy's components wake (Awake, OnEnable) only once the whole copy is
//   built, in tree order; a failing copy is destroyed before anything woke and the ContentError
//   names the file and the place.
// - A template keeps the assets it names alive as long as it lives.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/template_view.h"

namespace engine {

class SceneObject;
class Transform;

class Template : public Asset {
public:
    static const AssetKind& Kind();
    // Reads a template from text; `file` names it in errors. Throws ContentError.
    static std::shared_ptr<Template> Parse(std::string_view text, const std::string& file);
    // Lets content name the classes of a module beyond the engine's and the two layers' own.
    static void UseModule(std::string moduleName);

    const std::string& Name() const;  // the root object's name
    SceneObject& Instantiate(Transform* parent = nullptr) const;
    // Builds a copy at the top level without waking it and has the world destroy it again: finds
    // what only building sees. Throws ContentError like Instantiate.
    void TryInstantiate() const;

    // The root's first component of class T as the file sets it, references left empty (for
    // reading settings without making a copy); nullptr when the root has none. Not part of any
    // world: read its fields, call nothing on it.
    template <class T>
    const T* Prototype() const {
        for (const TemplateComponentView& c : View().Root().Components())
            if (const T* t = c.As<T>()) return t;
        return nullptr;
    }
    // What the file holds, for reading (template_view.h).
    TemplateView View() const { return TemplateView(document_); }
    // Every asset the file names (sprites, clips, the templates it places), each once.
    const std::vector<std::shared_ptr<Asset>>& Assets() const;

private:
    explicit Template(std::shared_ptr<const detail::TemplateDocument> document) : document_(std::move(document)) {}
    std::shared_ptr<const detail::TemplateDocument> document_;
};

// Instantiate for a template that may be missing: throws ContentError when it is.
SceneObject& Instantiate(const std::shared_ptr<Template>& original, Transform* parent = nullptr);

}  // namespace engine
