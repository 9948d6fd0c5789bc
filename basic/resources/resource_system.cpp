/*
 * Runs the store's longer operations as stepped tasks on the root object. Loading, preloading and
 * unloading each pair a coroutine that waits on a store operation with a ResourceSystem method
 * that hands it to GameManager. The header's templates turn their asset class into a kind and an
 * untyped callback before calling in here.
 */
#include "basic/resources/resource_system.h"

#include "basic/core/game_manager.h"
#include "engine/tasks/task.h"

namespace QORVA::Basic {
namespace {

// The path and the callback are taken by value: the coroutine's frame has to own them after
// StartLoadTask has returned.
engine::Task LoadTask(const engine::AssetKind& kind, std::string assetPath,
                      std::function<void(std::shared_ptr<engine::Asset>)> action) {
    std::shared_ptr<engine::LoadOperation> op;
    const bool started =
        engine::GuardedCall([&] { op = engine::ResourceStore::Instance().LoadAsyncKind(kind, assetPath); },
                            [&](std::string_view reason) {
                                engine::Log::Error("LoadAssetAsync() is error! assetPath=" + assetPath);
                                engine::Log::Error(std::string(reason));
                            });
    // A refused load ends the task with op still null, so the callback does not run at all.
    if (!started) co_return;
    co_await engine::WaitDone(op);
    if (op->IsDone() && action) action(op->Get<engine::Asset>());
}

// Frames left alone before a preload starts: the frame that asks usually opens a screen, which
// makes its textures, and the next one makes the ready-made forms asked for twice.
constexpr int kPreloadAfterFrames = 3;

engine::Task PreloadTask(std::shared_ptr<engine::PreloadOperation> op) {
    for (int i = 0; i < kPreloadAfterFrames; ++i) co_await engine::NextFrame();
    co_await engine::WaitDone(op);
}

engine::Task UnloadTask() {
    auto op = engine::ResourceStore::Instance().UnloadUnused();
    co_await engine::WaitDone(op);
    // The second pass waits for the first to finish, because a template freed by the first may
    // have held the last reference to a sprite.
    if (op && op->IsDone()) {
        op = engine::ResourceStore::Instance().UnloadUnused();
        co_await engine::WaitDone(op);
    }
}

}  // namespace

void ResourceSystem::LogFailure(const char* line, const std::string& assetPath, std::string_view reason) {
    engine::Log::Error(line + assetPath);
    engine::Log::Error(std::string(reason));
}

void ResourceSystem::StartLoadTask(const engine::AssetKind& kind, const std::string& assetPath,
                                   std::function<void(std::shared_ptr<engine::Asset>)> action) {
    GameManager::Instance().StartTask(LoadTask(kind, assetPath, std::move(action)));
}

std::shared_ptr<engine::PreloadOperation> ResourceSystem::PreloadAsync(
    const std::vector<std::shared_ptr<engine::Asset>>& assets) {
    auto op = engine::ResourceStore::Instance().Preload(assets);
    GameManager::Instance().StartTask(PreloadTask(op));
    return op;
}

void ResourceSystem::ClearAllUnsedDataAsync() { GameManager::Instance().StartTask(UnloadTask()); }

}  // namespace QORVA::Basic
