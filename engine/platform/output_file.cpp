/*
 * Sends text to a file or to stdout, flushing after each write so that a failure shows at once.
 * Failures go through Fail, which keeps the first message and drops the handle. Write then returns
 * false until Open starts afresh.
 */
#include "engine/platform/output_file.h"

#include <cerrno>
#include <cstring>

namespace engine {

bool OutputFile::Open(const std::string& path) {
    Close();
    path_ = path == "-" ? "the standard output" : "'" + path + "'";
    error_.clear();
    if (path == "-") {
        file_ = stdout;
        return true;
    }
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) Fail("opening");
    return file_ != nullptr;
}

bool OutputFile::Write(std::string_view text) {
    if (!file_) return false;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail("writing to");
    else if (std::fflush(file_) != 0) Fail("writing to");
    return error_.empty();
}

bool OutputFile::Close() {
    if (file_) {
        std::FILE* file = file_;
        // On a failure the file is closed by Fail, and so never twice.
        if (std::fflush(file) != 0) Fail("writing to");
        if (file_ && file != stdout && std::fclose(file) != 0) {
            // fclose ends the stream even when it fails, so the handle is cleared before Fail
            // could close it again.
            file_ = nullptr;
            Fail("closing");
        }
        file_ = nullptr;
    }
    return error_.empty();
}

void OutputFile::Fail(const char* what) {
    // Read first, because building the message or closing the file may change errno.
    int code = errno;
    if (error_.empty()) error_ = std::string(what) + " " + path_ + " failed: " + std::strerror(code);
    if (file_ && file_ != stdout) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace engine
