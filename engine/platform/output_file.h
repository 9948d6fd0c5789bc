// OutputFile: a text file written as it goes (the trace, a recording), where every write is
// checked. The first write, flush or close that fails is kept as Error() — naming the file and
// the system's reason — and the file takes no more writes after it, so a full disk or a closed
// pipe is reported instead of being lost silently. "-" writes to stdout (never closed, flushed).
//
// Owned by its writer; one thread. Close() is idempotent and also runs on destruction, but
// only an explicit Close() lets its failure be heard.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile() { Close(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens (truncating) the file; false with Error() set when it cannot be opened.
    bool Open(const std::string& path);
    // Writes and flushes `text`; false once anything failed.
    bool Write(std::string_view text);
    // Flushes and closes; false when that or anything before it failed.
    bool Close();

    bool IsOpen() const { return file_ != nullptr; }
    // Empty while every step has worked.
    const std::string& Error() const { return error_; }

private:
    void Fail(const char* what);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
};

}  // namespace engine
