/*
 * Moves document text between the stores and the header's templates, which turn it into records
 * and back. The resource and persistent reads return the text with a source name for parse errors,
 * while the packaged read passes both to a callback from a task on the root object. A missing
 * document gives nothing; a persistent file that exists but cannot be read throws.
 */
#include "basic/resources/text_loader.h"

#include <cerrno>
#include <system_error>

#include "basic/core/game_manager.h"
#include "engine/assets/data_stores.h"
#include "engine/assets/file_request.h"
#include "engine/assets/file_text.h"
#include "engine/log/log.h"
#include "engine/platform/files.h"
#include "engine/tasks/task.h"

namespace QORVA::Basic {
namespace {

engine::Task PackagedTask(std::string address, std::function<void(const std::string&, const std::string&)> parsed) {
    auto request = engine::FileRequest::Get(address);
    co_await engine::WaitDone(request);
    parsed(request->Text(), address);
}

// When errno is 0 the failing call left no cause, and a code built from 0 would read as success,
// so a general I/O error stands in.
std::error_code LastError() {
    return errno ? std::error_code(errno, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

// The document's file in the persistent folder (an absolute path stands for itself). Throws
// FileError when the system offers no persistent folder, rather than writing beside the program.
std::string PersistentFileToWrite(const std::string& path) {
    std::string directory = engine::DataStores::PersistentDirectory();
    // Without a folder, "save.xml" throws and "/data/save.xml" passes. The test for an empty path
    // comes before front(), which needs at least one character.
    if (directory.empty() && (path.empty() || path.front() != '/'))
        throw engine::FileError("WriteToPersistentPath: this system offers no persistent data folder", path,
                                std::make_error_code(std::errc::no_such_file_or_directory));
    return engine::Files::Join(directory, path);
}

}  // namespace

void ITextLoader::ReadPackagedAsync(const std::string& path, Parsed parsed) {
    if (path.empty()) return;
    std::string address = engine::Files::Join(engine::DataStores::PackagedDirectory(), path);
    // The check comes before the task starts, so a missing file is reported during the call and no
    // task is made for it.
    if (!engine::Files::IsFile(address)) {
        engine::Log::Warning("ReadFromSteamingAssetsPath() is error! path=" + path);
        return;
    }
    GameManager::Instance().StartTask(PackagedTask(address, std::move(parsed)));
}

std::optional<std::string> ITextLoader::ReadResourceText(const std::string& path, std::string& source) {
    if (path.empty()) return std::nullopt;
    // "Data/Level.xml" names the text asset "Data/Level"; a dot in a folder name cuts there too.
    auto asset = ResourceSystem::LoadAsset<engine::TextAsset>(path.substr(0, path.find('.')));
    if (!asset) return std::nullopt;
    source = asset->File();
    return asset->Text();
}

std::optional<std::string> ITextLoader::ReadPersistentText(const std::string& path, std::string& source) {
    if (path.empty()) return std::nullopt;
    std::string directory = engine::DataStores::PersistentDirectory();
    std::string joined = engine::Files::Join(directory, path);
    if ((directory.empty() && path.front() != '/') || !engine::Files::IsFile(joined)) {  // no folder: no document
        engine::Log::Warning("ReadFromPersistentPath is error! path=" + joined);
        return std::nullopt;
    }
    // Cleared so that LastError cannot report a value left by some earlier call.
    errno = 0;
    std::optional<std::string> text = engine::Files::Read(joined);
    // The file was found above, so a failure here throws instead of returning nothing, and the
    // caller can tell an unreadable document from a missing one.
    if (!text) throw engine::FileError("ReadFromPersistentPath: cannot read the document", joined, LastError());
    // The mark goes before parsing, so the format's parser never meets it.
    engine::DropByteOrderMark(*text);
    source = joined;
    return text;
}

void ITextLoader::WritePersistentText(const std::string& path, const std::string& text) {
    engine::Files::WriteReplacing(PersistentFileToWrite(path), text, "WriteToPersistentPath");
}

}  // namespace QORVA::Basic
