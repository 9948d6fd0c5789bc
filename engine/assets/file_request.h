// FileRequest: a read of a whole file that behaves like a request to a server: it is read by a
// worker (engine/tasks/worker.h) and completes in the next frame that polls it (waiting for the worker then if
// the read is still going, so the order of events never depends on the disk's speed). It never fails loudly: a file
// that cannot be read completes with Succeeded() false and an empty Text(), as a failed request would. Main thread only
// (IsDone, Text); await it with engine::WaitDone.
#pragma once

#include <future>
#include <memory>
#include <string>

namespace engine {

class FileRequest {
public:
    static std::shared_ptr<FileRequest> Get(std::string file);

    bool IsDone();
    bool Succeeded() const { return succeeded_; }
    const std::string& Text() const { return text_; }
    const std::string& File() const { return file_; }

private:
    struct Body {
        bool ok = false;
        std::string text;
    };
    std::string file_;
    long long startFrame_ = 0;
    bool done_ = false;
    bool succeeded_ = false;
    std::string text_;
    std::future<Body> pending_;
};

}  // namespace engine
