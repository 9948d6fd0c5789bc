// RunOnWorker: starts `work` away from the main thread and hands back the future of its result,
// for reads and decodes that complete in a later frame (FileRequest, LoadOperation).
//
// On the desktop and on a phone the work runs on a thread of its own at once. A browser page
// has no threads: there it runs on the main thread when the future is first waited for, which
// those callers do in the frame that completes them, so what a frame sees is the same on every
// platform; only the time is spent elsewhere.
#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace engine {

template <class Work>
std::future<std::invoke_result_t<std::decay_t<Work>>> RunOnWorker(Work&& work) {
#ifdef __EMSCRIPTEN__
    constexpr auto kPolicy = std::launch::deferred;
#else
    constexpr auto kPolicy = std::launch::async;
#endif
    return std::async(kPolicy, std::forward<Work>(work));
}

}  // namespace engine
