// TemplateView: a read-only look at a template or scene file as it was read and checked — its
// object tree, each object's components and the components' field values — without building
// anything. Content checkers use it to ask what a file holds.
//
//   TemplateView level = store.Load<Template>("Prefabs/Levels/Level_1")->View();
//   if (auto box = level.Find("Boxes/Box1")) { ... box->Has<Box>() ... }
//   const Level* settings = level.Root().First<Level>()->As<Level>();
//
// - A TemplateView shares the read document, so it stays valid after the template went; the
//   node and component views it hands out are valid while it lives.
// - Paths are "/"-separated child names. Find on a node starts from that node ("" or "." is the
//   node itself). Find on the view follows the file's own reference rules: in a template from
//   its root ("." the root itself), in a scene from a top-level object's name.
// - Field values are read by the class's field descriptions into a prototype of the component
//   (As<T>); references there stay empty, because they only mean something once built, so
//   Referenced follows a reference field by the path the file wrote.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/class_builder.h"

namespace engine {

namespace detail {
struct TemplateComponent;
struct TemplateNode;
struct TemplateDocument;
}  // namespace detail

class Component;
class TemplateNodeView;

class TemplateComponentView {
public:
    const ClassInfo& Class() const;
    bool Enabled() const;
    // True when the component's class is T or derives from it.
    template <class T>
    bool Is() const {
        return Class().IsA(DescriptionOf<T>());
    }
    // The component with the file's field values; nullptr when it is not a T. Read only: it is
    // part of no world.
    template <class T>
    const T* As() const {
        return dynamic_cast<const T*>(Prototype());
    }
    // The value a field was given in the file, as written; nullptr when the file leaves it out.
    const Json* Written(std::string_view field) const;
    // Every field the file sets, as written: an object of field names.
    const Json& WrittenFields() const;
    // The object a reference field names; nullopt when the field is empty or names nothing.
    std::optional<TemplateNodeView> Referenced(std::string_view field) const;

private:
    friend class TemplateNodeView;
    TemplateComponentView(const detail::TemplateDocument& document, const detail::TemplateComponent& component)
        : document_(&document), component_(&component) {}
    const Component* Prototype() const;

    const detail::TemplateDocument* document_;
    const detail::TemplateComponent* component_;
};

class TemplateNodeView {
public:
    const std::string& Name() const;
    // From the file's top: "Panel-Level/Image-Mistake"; a scene's holder of its trees has "".
    const std::string& Path() const;
    bool Active() const;
    std::vector<TemplateNodeView> Children() const;
    std::vector<TemplateComponentView> Components() const;

    // The first component whose class is T or derives from it.
    template <class T>
    std::optional<TemplateComponentView> First() const {
        for (const TemplateComponentView& c : Components())
            if (c.Is<T>()) return c;
        return std::nullopt;
    }
    template <class T>
    bool Has() const {
        return First<T>().has_value();
    }

    // The object at a child path below this one ("" or "." is this one); nullopt when none.
    std::optional<TemplateNodeView> Find(std::string_view path) const;
    // This object and every one below it, depth first, parents before their children.
    void Walk(const std::function<void(const TemplateNodeView&)>& visit) const;

private:
    friend class TemplateView;
    friend class TemplateComponentView;
    TemplateNodeView(const detail::TemplateDocument& document, const detail::TemplateNode& node)
        : document_(&document), node_(&node) {}

    const detail::TemplateDocument* document_;
    const detail::TemplateNode* node_;
};

class TemplateView {
public:
    const std::string& File() const;
    bool IsScene() const;
    // A template's one tree; a scene's unnamed holder whose children are its top-level trees.
    TemplateNodeView Root() const;
    // The object a reference path of this file names; nullopt when none.
    std::optional<TemplateNodeView> Find(std::string_view path) const;

private:
    friend class Template;    // View()
    friend class SceneFiles;  // Read()
    explicit TemplateView(std::shared_ptr<const detail::TemplateDocument> document);

    std::shared_ptr<const detail::TemplateDocument> document_;
};

}  // namespace engine
