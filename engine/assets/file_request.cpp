/*
 * Starts the read at once on a worker and collects its result in IsDone(), on the polling side.
 * The worker gets its own copy of the path and returns a Body, so it never touches the request.
 */
#include "engine/assets/file_request.h"

#include "engine/platform/files.h"
#include "engine/tasks/worker.h"
#include "engine/time/time.h"

namespace engine {

std::shared_ptr<FileRequest> FileRequest::Get(std::string file) {
    auto request = std::make_shared<FileRequest>();
    request->file_ = file;
    request->startFrame_ = Time::FrameCount();
    request->pending_ = RunOnWorker([file = std::move(file)] {
        Body body;
        if (std::optional<std::string> text = Files::Read(file)) {
            body.ok = true;
            body.text = std::move(*text);
        }
        return body;
    });
    return request;
}

bool FileRequest::IsDone() {
    if (done_) return true;
    if (Time::FrameCount() <= startFrame_) return false;
    // get() blocks until the worker finishes and may be called once only, which done_ ensures.
    Body body = pending_.get();
    succeeded_ = body.ok;
    text_ = std::move(body.text);
    done_ = true;
    return true;
}

}  // namespace engine
