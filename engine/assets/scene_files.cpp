#include "engine/assets/scene_files.h"

#include "engine/assets/file_text.h"
#include "engine/assets/resource_store.h"
#include "engine/assets/template_document.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
    std::optional<std::string> text = ReadFileBytes(file);
    if (!text) throw ContentError(file.string() + ": cannot be read");
    return std::move(*text);
}

std::unique_ptr<detail::TemplateDocument> ReadScene(const fs::path& directory, const std::string& name) {
    try {
        ResourceStore::CheckPath(name, false);
    } catch (const AssetError& e) {
        throw ContentError("scene '" + name + "': " + e.what());
    }
    fs::path file = directory / (name + ".json");
    return detail::ReadTemplateDocument(ReadText(file), file.string(), true);
}

}  // namespace

fs::path SceneFiles::BuiltInDirectory() { return fs::path(CC_SOURCE_DIR) / "assets" / "Scenes"; }

std::vector<std::string> SceneFiles::ReadBuildList(const fs::path& directory) {
    fs::path file = directory / "build.json";
    Json j;
    try {
        j = Json::parse(ReadText(file), nullptr, true, true);
    } catch (const Json::exception& e) {
        throw ContentError(file.string() + ": " + e.what());
    }
    if (!j.is_array()) throw ContentError(file.string() + ": expected an array of scene names");
    std::vector<std::string> names;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string() || j[i].get<std::string>().empty())
            throw ContentError(file.string() + ": [" + std::to_string(i) + "]: expected a scene name");
        names.push_back(j[i].get<std::string>());
    }
    return names;
}

void SceneFiles::Check(const fs::path& directory, const std::string& name) {
    detail::TryBuildTemplateDocument(*ReadScene(directory, name));
}

void SceneFiles::Use(World& world, const fs::path& directory) {
    world.SetBuildScenes(ReadBuildList(directory));
    world.SetSceneBuilder([directory](World&, const Scene& scene) {
        try {
            auto document = ReadScene(directory, scene.name);
            detail::BuildTemplateDocument(*document, nullptr);
        } catch (const ContentError& e) {
            Log::Error(std::string("scene '") + scene.name + "' was not loaded: " + e.what());
        }
    });
}

}  // namespace engine
