#include "basic/resources/text_loader.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>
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

// A document is written as "<name>.writing-<writer's process id>" and then renamed over <name>.
constexpr std::string_view kTemporaryMark = ".writing-";

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool SyncFolder(const fs::path& folder, std::error_code& ec) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Some file systems cannot flush a folder; what they hold is as safe as they make it.
    if (!synced && (errno == EINVAL || errno == ENOTSUP)) synced = true;
    if (!synced) ec = LastError();
    if (fd >= 0) ::close(fd);
    return synced;
}

// A writer killed between creating its temporary file and renaming it leaves the file behind.
// Those of writers that are gone are removed; a live writer's file (another process writing now)
// is left alone, and so is anything whose name only looks similar.
void RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        size_t mark = name.rfind(kTemporaryMark);
        if (mark == std::string::npos || mark == 0) continue;
        std::string_view digits = std::string_view(name).substr(mark + kTemporaryMark.size());
        pid_t writer = 0;
        auto [end, bad] = std::from_chars(digits.data(), digits.data() + digits.size(), writer);
        if (bad != std::errc() || end != digits.data() + digits.size() || writer <= 0) continue;
        bool gone = writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH;
        std::error_code ignored;
        if (gone && it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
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
    RemoveStaleTemporaries(joined.parent_path());
    fs::path temp = joined;
    temp += std::string(kTemporaryMark) + std::to_string(::getpid());
    auto fail = [&](const char* what, std::error_code code) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw fs::filesystem_error(std::string("WriteToPersistentPath: ") + what, joined, code);
    };
    errno = 0;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw fs::filesystem_error("WriteToPersistentPath: cannot create the document", joined, LastError());
    // The bytes reach the disk before the name does: after a power cut the document is the old
    // one or the new one, never an empty file under the new name.
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    std::error_code code = LastError();
    bool closed = ::close(fd) == 0;
    if (written && !closed) code = LastError();
    if (!written || !closed) fail("cannot write the document", code);
    std::error_code ec;
    fs::rename(temp, joined, ec);
    if (ec) fail("cannot replace the document", ec);
    // And the rename itself, which lives in the folder.
    if (!SyncFolder(joined.parent_path(), ec))
        throw fs::filesystem_error("WriteToPersistentPath: cannot flush the folder of the document", joined, ec);
}

}  // namespace QORVA::Basic
