#include "engine/platform/files.h"

#include <SDL.h>
#include <fcntl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
namespace {

#ifdef __ANDROID__
// A relative name is a file of the application package (SDL opens it among the APK's assets);
// an absolute one lies in the device's storage, such as the data folder.
bool InPackage(const std::string& file) { return file.empty() || file.front() != '/'; }
constexpr bool kListsFolders = false;
#elif defined(__EMSCRIPTEN__)
// A browser page's files are the packed assets (with their index) and the data folder; none is
// walked.
bool InPackage(const std::string&) { return false; }
constexpr bool kListsFolders = false;
#else
bool InPackage(const std::string&) { return false; }
constexpr bool kListsFolders = true;
#endif

std::atomic<bool>& Refused() {
    static std::atomic<bool> refused{false};
    return refused;
}

std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The package that holds `folder`: its top folder, the nearest one at or above `folder` with an
// index in it.
std::optional<std::string> PackageTop(const std::string& folder) {
    std::string dir = WithoutTrailingSlash(folder);
    for (;;) {
        if (Files::IsFile(Files::Join(dir, Files::kIndexName))) return dir;
        if (dir.empty() || dir == "/") return std::nullopt;
        size_t slash = dir.rfind('/');
        dir = slash == std::string::npos ? "" : slash == 0 ? "/" : dir.substr(0, slash);
    }
}

// The entries of the index of the package at `top` that lie below `folder`, relative to it.
std::vector<std::string> ListFromIndex(const std::string& top, const std::string& folder) {
    std::string indexFile = Files::Join(top, Files::kIndexName);
    std::optional<std::string> index = Files::Read(indexFile);
    if (!index) throw FileError("cannot read the asset index", indexFile, std::make_error_code(std::errc::io_error));
    std::string inside = WithoutTrailingSlash(folder).substr(top.size());
    inside.erase(0, inside.find_first_not_of('/'));
    std::string prefix = inside.empty() ? "" : inside + "/";
    std::vector<std::string> files;
    size_t start = 0;
    while (start < index->size()) {
        size_t end = index->find('\n', start);
        if (end == std::string::npos) end = index->size();
        std::string line = index->substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > prefix.size() && line.compare(0, prefix.size(), prefix) == 0)
            files.push_back(line.substr(prefix.size()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(folder).generic_string());
    }
    if (ec) throw FileError("cannot list the folder", folder, ec);
    std::sort(files.begin(), files.end());
    return files;
}

std::error_code LastError() {
    return errno ? std::error_code(errno, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

// A file is written as "<name>.writing-<writer's process id>" and then renamed over <name>.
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

#ifndef __EMSCRIPTEN__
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
#endif

}  // namespace

std::optional<std::string> Files::Read(const std::string& file) {
    std::error_code ec;
    if (!InPackage(file) && !fs::is_regular_file(file, ec)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string bytes;
    bool ok = true;
    Sint64 size = SDL_RWsize(rw);
    if (size >= 0) {
        bytes.resize(size_t(size));
        ok = size == 0 || SDL_RWread(rw, bytes.data(), 1, bytes.size()) == bytes.size();
    } else {  // a stream that does not tell its size
        char chunk[16384];
        for (size_t got; (got = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0;) bytes.append(chunk, got);
    }
    SDL_RWclose(rw);
    if (!ok) return std::nullopt;
    return bytes;
}

bool Files::IsFile(const std::string& file) {
    if (InPackage(file)) {
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (rw) SDL_RWclose(rw);
        return rw != nullptr;
    }
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

bool Files::IsFolder(const std::string& folder) {
    if (InPackage(folder)) return PackageTop(folder) && (folder.empty() || !List(folder).empty());
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

std::vector<std::string> Files::List(const std::string& folder) {
    if (std::optional<std::string> top = PackageTop(folder)) return ListFromIndex(*top, folder);
    if (!kListsFolders || Refused())
        throw FileError(std::string("cannot list the folder: no ") + kIndexName +
                            " at or above it lists its files, and folders are listed only through one here",
                        folder, std::make_error_code(std::errc::operation_not_supported));
    return ListFolder(folder);
}

void Files::RefuseFolderListing(bool refuse) { Refused() = refuse; }

bool Files::InsideFolder(const std::string& file, const std::string& folder) {
    if (InPackage(file)) return true;
    std::error_code ec;
    fs::path real = fs::canonical(file, ec);
    if (ec) return false;
    fs::path realFolder = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    auto [folderEnd, fileIt] = std::mismatch(realFolder.begin(), realFolder.end(), real.begin(), real.end());
    (void)fileIt;
    return folderEnd == realFolder.end();
}

std::string Files::Identity(const std::string& file) {
    if (InPackage(file)) return file;
    std::error_code ec;
    fs::path real = fs::canonical(file, ec);
    return ec ? file : real.string();
}

void Files::WriteReplacing(const std::string& file, std::string_view bytes, const std::string& operation) {
    fs::path target = file;
#ifndef __EMSCRIPTEN__
    // A page is one process, whose temporary name is always the same: a write cut off by a
    // closed tab leaves a file the next write of that document takes over.
    RemoveStaleTemporaries(target.parent_path());
#endif
    std::string temp = file + std::string(kTemporaryMark) + std::to_string(::getpid());
    auto fail = [&](const char* what, std::error_code code) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw FileError(operation + ": " + what, file, code);
    };
    errno = 0;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw FileError(operation + ": cannot create the document", file, LastError());
    // The bytes reach the disk before the name does: after a power cut the document is the old
    // one or the new one, never an empty file under the new name.
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    std::error_code code = LastError();
    bool closed = ::close(fd) == 0;
    if (written && !closed) code = LastError();
    if (!written || !closed) fail("cannot write the document", code);
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) fail("cannot replace the document", ec);
    // And the rename itself, which lives in the folder.
    if (!SyncFolder(target.parent_path(), ec))
        throw FileError(operation + ": cannot flush the folder of the document", file, ec);
#ifdef __EMSCRIPTEN__
    // The data folder lives in memory, mirrored in the browser's IndexedDB: the page copies it
    // there now (web/page.js), so a reload finds the document.
    EM_ASM({
        if (Module.saveDataFolder) Module.saveDataFolder();
    });
#endif
}

std::string Files::Join(std::string_view folder, std::string_view name) {
    if (!name.empty() && name.front() == '/') return std::string(name);
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

#ifdef __EMSCRIPTEN__
std::string Files::DataFolder() {
    // The page mounts its IndexedDB store there and loads it before the game starts
    // (web/page.js); without it (no IndexedDB) the folder is missing and nothing is kept.
    return IsFolder("/data") ? "/data" : "";
}
#else
std::string Files::DataFolder() {
    constexpr const char* kApp = "cabinet-catch";
#ifndef __ANDROID__
    // SDL takes a relative XDG_DATA_HOME as it is, which would put the data wherever the program
    // was started; the XDG rules say to ignore such a value, and so the folder under HOME is used.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg && xdg[0] != '/' && home && home[0] == '/') {
        std::string folder = Join(home, std::string(".local/share/") + kApp);
        std::error_code ec;
        fs::create_directories(folder, ec);
        return ec ? std::string() : folder;
    }
#endif
    char* pref = SDL_GetPrefPath(nullptr, kApp);
    if (!pref) return {};
    std::string folder = WithoutTrailingSlash(pref);
    SDL_free(pref);
    return folder;
}
#endif

}  // namespace engine
