/*
 * Answers each directory query from an override when one is set, otherwise from the platform
 * layer. Nothing is cached, so setting or clearing an override takes effect at the next call, but
 * paths handed out earlier stay as they were.
 */
#include "engine/assets/data_stores.h"

#include "engine/platform/asset_folders.h"
#include "engine/platform/files.h"

namespace engine {
namespace {

std::string& PackagedOverride() {
    static std::string path;
    return path;
}
std::string& PersistentOverride() {
    static std::string path;
    return path;
}

}  // namespace

std::string DataStores::PackagedDirectory() {
    if (!PackagedOverride().empty()) return PackagedOverride();
    return AssetFolders::Current().packaged;
}

void DataStores::SetPackagedDirectory(std::string directory) { PackagedOverride() = std::move(directory); }

std::string DataStores::PersistentDirectory() {
    if (!PersistentOverride().empty()) return PersistentOverride();
    return Files::DataFolder();
}

void DataStores::SetPersistentDirectory(std::string directory) { PersistentOverride() = std::move(directory); }

}  // namespace engine
