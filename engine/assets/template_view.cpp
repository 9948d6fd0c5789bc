/*
 * Gives read access to a document without building it. The top view shares ownership of the
 * document, while node and component views are plain pointers into it and cheap to copy. Each view
 * passes the document along because reference paths start at the file's top, not at the node in
 * hand.
 */
#include "engine/assets/template_view.h"

#include "engine/assets/template_document.h"

namespace engine {

const ClassInfo& TemplateComponentView::Class() const { return *component_->cls; }

bool TemplateComponentView::Enabled() const { return component_->enabled; }

const Component* TemplateComponentView::Prototype() const { return component_->prototype.get(); }

// Points into the document's own JSON. A field written as null gives a pointer to a null value,
// not nullptr.
const Json* TemplateComponentView::Written(std::string_view field) const {
    auto it = component_->fields.find(field);
    return it == component_->fields.end() ? nullptr : &*it;
}

const Json& TemplateComponentView::WrittenFields() const { return component_->fields; }

std::optional<TemplateNodeView> TemplateComponentView::Referenced(std::string_view field) const {
    const Json* path = Written(field);
    // Goes by the written value, not the field's type: any string that matches a path is followed,
    // and an array of references gives nullopt.
    if (!path || !path->is_string()) return std::nullopt;
    const detail::TemplateNode* node = document_->Resolve(path->get<std::string>());
    if (!node) return std::nullopt;
    return TemplateNodeView(*document_, *node);
}

const std::string& TemplateNodeView::Name() const { return node_->name; }

const std::string& TemplateNodeView::Path() const { return node_->path; }

bool TemplateNodeView::Active() const { return node_->active; }

std::vector<TemplateNodeView> TemplateNodeView::Children() const {
    std::vector<TemplateNodeView> out;
    // The view is made here because its constructor is private, which emplace_back could not call.
    for (auto& c : node_->children) out.push_back(TemplateNodeView(*document_, c));
    return out;
}

std::vector<TemplateComponentView> TemplateNodeView::Components() const {
    std::vector<TemplateComponentView> out;
    for (auto& c : node_->components) out.push_back(TemplateComponentView(*document_, c));
    return out;
}

std::optional<TemplateNodeView> TemplateNodeView::Find(std::string_view path) const {
    const detail::TemplateNode* found = detail::FindChild(*node_, path);
    if (!found) return std::nullopt;
    return TemplateNodeView(*document_, *found);
}

void TemplateNodeView::Walk(const std::function<void(const TemplateNodeView&)>& visit) const {
    visit(*this);
    // Recursion is bounded by the nesting limit applied when the file was read.
    for (const TemplateNodeView& child : Children()) child.Walk(visit);
}

TemplateView::TemplateView(std::shared_ptr<const detail::TemplateDocument> document) : document_(std::move(document)) {}

const std::string& TemplateView::File() const { return document_->file; }

bool TemplateView::IsScene() const { return document_->scene; }

TemplateNodeView TemplateView::Root() const { return TemplateNodeView(*document_, document_->root); }

std::optional<TemplateNodeView> TemplateView::Find(std::string_view path) const {
    // Resolve treats an empty path as no reference, so "" gives nullopt here, unlike Find on a
    // node.
    const detail::TemplateNode* node = document_->Resolve(path);
    if (!node) return std::nullopt;
    return TemplateNodeView(*document_, *node);
}

}  // namespace engine
