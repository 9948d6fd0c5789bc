// Files: the one door through which the engine reaches files — reading a file by name, listing a
// folder, replacing a file's contents, and the program's own data folder. Everything above it
// names files with plain '/'-separated strings.
//
// - Reading goes through SDL's file access, so on a phone a relative name opens a file inside
//   the application package's assets; on the desktop it is an ordinary file.
// - Listing: the files of a package cannot be listed reliably, so a package carries an index
//   (kIndexName at its top, one '/'-separated file path a line, written by the build). A folder
//   inside a package is always listed from its index. A folder that no index covers is walked
//   on the desktop; on a phone, or once RefuseFolderListing(true) makes the desktop act like
//   one, listing it is a FileError.
// - Links: on the desktop a file may be a link; InsideFolder tells whether it really lies in a
//   folder once every link is followed. Package files are never links.
// - Errors: operations that cannot report "nothing" throw FileError naming the file and the cause.
// Every function may run on any thread; RefuseFolderListing is for start-up and tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A failed file operation. It is a std::filesystem::filesystem_error, so it carries the path and
// the system's error code.
class FileError : public std::filesystem::filesystem_error {
public:
    using std::filesystem::filesystem_error::filesystem_error;
};

class Files {
public:
    static constexpr const char* kIndexName = "assets.index";

    // --- Reading
    // The file's bytes, or nothing when it is missing, a folder, or cannot be read.
    static std::optional<std::string> Read(const std::string& file);
    static bool IsFile(const std::string& file);
    static bool IsFolder(const std::string& folder);

    // --- Listing
    // The files below `folder` and its subfolders, as paths relative to it, sorted; empty when
    // the folder does not exist. Throws FileError when it can be listed neither from an index nor
    // directly.
    static std::vector<std::string> List(const std::string& folder);
    static void RefuseFolderListing(bool refuse);

    // --- Links
    // True when `file`, with every link followed, lies inside `folder`.
    static bool InsideFolder(const std::string& file, const std::string& folder);
    // One name per file however it is reached (links followed), for caches keyed by file.
    static std::string Identity(const std::string& file);

    // --- Writing
    // Replaces the file's contents as one step: written beside it ("<name>.writing-<process
    // id>"), flushed to the disk, renamed over it and the folder flushed, so a reader sees the old
    // or the new contents and never a part, not even after a power cut. Such files left by
    // writers that were killed (their process is gone) are removed first. The folder must exist.
    // Throws FileError whose text begins with `operation`.
    static void WriteReplacing(const std::string& file, std::string_view bytes, const std::string& operation);

    // --- Names
    // `name` inside `folder`; an absolute `name` stands for itself, an empty folder adds nothing.
    static std::string Join(std::string_view folder, std::string_view name);
    // The folder where the program keeps what it writes (SDL's per-application folder, made on
    // first use), without a trailing '/'; empty when the system offers none.
    static std::string DataFolder();
};

}  // namespace engine
