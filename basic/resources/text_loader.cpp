#include "basic/resources/text_loader.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "basic/core/game_manager.h"
#include "engine/assets/data_stores.h"
#include "engine/assets/file_request.h"
#include "engine/assets/file_text.h"
#include "engine/log/log.h"
#include "engine/tasks/task.h"

namespace QORVA::Basic {
namespace fs = std::filesystem;
namespace {

engine::Task PackagedTask(std::string address, std::function<void(const std::string&, const std::string&)> parsed) {
    auto request = engine::FileRequest::Get(address);
    co_await engine::WaitDone(request);
    parsed(request->Text(), address);
}

std::error_code LastError() {
    return errno ? std::error_code(errno, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

}  // namespace

void ITextLoader::ReadPackagedAsync(const std::string& path, Parsed parsed) {
    if (path.empty()) return;
    fs::path directory = engine::DataStores::PackagedDirectory();
    std::error_code ec;
    if (!fs::is_regular_file(directory / path, ec)) {
        engine::Log::Warning("ReadFromSteamingAssetsPath() is error! path=" + path);
        return;
    }
    GameManager::Instance().StartTask(PackagedTask(directory.string() + "/" + path, std::move(parsed)));
}

std::optional<std::string> ITextLoader::ReadResourceText(const std::string& path, std::string& source) {
    if (path.empty()) return std::nullopt;
    // "Data/Level.xml" names the text asset "Data/Level"; a dot in a folder name cuts there too.
    auto asset = ResourceSystem::LoadAsset<engine::TextAsset>(path.substr(0, path.find('.')));
    if (!asset) return std::nullopt;
    source = asset->File().string();
    return asset->Text();
}

std::optional<std::string> ITextLoader::ReadPersistentText(const std::string& path, std::string& source) {
    if (path.empty()) return std::nullopt;
    fs::path joined = engine::DataStores::PersistentDirectory() / path;  // an absolute path replaces the folder
    std::error_code ec;
    if (!fs::is_regular_file(joined, ec)) {
        engine::Log::Warning("ReadFromPersistentPath is error! path=" + joined.string());
        return std::nullopt;
    }
    errno = 0;
    std::optional<std::string> text = engine::ReadFileBytes(joined);
    if (!text) throw fs::filesystem_error("ReadFromPersistentPath: cannot read the document", joined, LastError());
    engine::DropByteOrderMark(*text);
    source = joined.string();
    return text;
}

void ITextLoader::WritePersistentText(const std::string& path, const std::string& text) {
    fs::path joined = engine::DataStores::PersistentDirectory() / path;
    fs::path temp = joined;
    temp += ".writing-" + std::to_string(::getpid());
    {
        errno = 0;
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw fs::filesystem_error("WriteToPersistentPath: cannot create the document", joined, LastError());
        out.write(text.data(), std::streamsize(text.size()));
        out.close();
        if (!out) {
            std::error_code code = LastError(), ignored;
            fs::remove(temp, ignored);
            throw fs::filesystem_error("WriteToPersistentPath: cannot write the document", joined, code);
        }
    }
    std::error_code ec;
    fs::rename(temp, joined, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw fs::filesystem_error("WriteToPersistentPath: cannot replace the document", joined, ec);
    }
}

}  // namespace QORVA::Basic
