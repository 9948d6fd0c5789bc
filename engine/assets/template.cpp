/*
 * Turns template text into a shared asset and that asset into scene objects. Parsing hands the
 * text to the document reader, and the result is kept as a const document, so each copy is built
 * from the same unchanged data. Building a copy and trying one out both go through the document's
 * build functions.
 */
#include "engine/assets/template.h"

#include "engine/assets/template_document.h"
#include "engine/scene/scene_object.h"

namespace engine {

const AssetKind& Template::Kind() {
    static const AssetKind kind{"template", {".json"}, false, [](AssetSource& source) -> std::shared_ptr<Asset> {
                                    return Parse(source.bytes, source.file);
                                }};
    return kind;
}

std::shared_ptr<Template> Template::Parse(std::string_view text, const std::string& file) {
    return std::shared_ptr<Template>(new Template(detail::ReadTemplateDocument(text, file, false)));
}

const std::string& Template::Name() const { return document_->root.name; }

const std::vector<std::shared_ptr<Asset>>& Template::Assets() const { return document_->assets; }

void Template::UseModule(std::string moduleName) { detail::UseContentModule(std::move(moduleName)); }

SceneObject& Template::Instantiate(Transform* parent) const {
    // A template document yields one tree, so front() is its root; a failed build throws before
    // this.
    return *detail::BuildTemplateDocument(*document_, parent).front();
}

void Template::TryInstantiate() const { detail::TryBuildTemplateDocument(*document_); }

SceneObject& Instantiate(const std::shared_ptr<Template>& original, Transform* parent) {
    if (!original) throw ContentError("Instantiate: the template to copy is missing");
    return original->Instantiate(parent);
}

}  // namespace engine
