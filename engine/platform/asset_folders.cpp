#include "engine/platform/asset_folders.h"

#include <optional>

#include "engine/platform/files.h"

namespace engine {
namespace {

std::optional<AssetFolders>& Chosen() {
    static std::optional<AssetFolders> folders;
    return folders;
}

}  // namespace

AssetFolders AssetFolders::Package(const std::string& top) {
    return {.resources = {Files::Join(top, "Resources")},
            .scenes = Files::Join(top, "Scenes"),
            .packaged = Files::Join(top, "Packaged"),
            .font = Files::Join(top, kFontFile)};
}

AssetFolders AssetFolders::BuiltIn() {
#if defined(__ANDROID__)
    return Package("");
#elif defined(__EMSCRIPTEN__)
    // The page's packed data file is mounted there (CMakeLists.txt, --preload-file).
    return Package("/assets");
#else
    // The build names these folders (CMakeLists.txt); they are compiled into this file only.
    AssetFolders folders{.resources = {CC_ASSET_DIR "/Resources"},
                         .scenes = CC_ASSET_DIR "/Scenes",
                         .packaged = CC_ASSET_DIR "/Packaged",
                         .font = CC_FONT_FILE};
    // The pictures the build rasterised ahead are found before their SVG sources.
    if (Files::IsFolder(CC_COOKED_DIR)) folders.resources.insert(folders.resources.begin(), CC_COOKED_DIR);
    return folders;
#endif
}

const AssetFolders& AssetFolders::Current() {
    if (!Chosen()) Chosen() = BuiltIn();
    return *Chosen();
}

void AssetFolders::Use(AssetFolders folders) { Chosen() = std::move(folders); }

}  // namespace engine
