/*
 * Loads templates by path or by folder, keeps them in two static caches and places instances in
 * the scene. The caches belong to the class, not to an instance, and are null until InitData runs;
 * the load methods still work without them and then go to ResourceSystem each time.
 */
#include "basic/resources/prefab_manager.h"

namespace QORVA::Basic {

std::unique_ptr<std::unordered_map<std::string, std::shared_ptr<engine::Template>>> PrefabManager::m_cachePrefabDic;
std::unique_ptr<std::unordered_map<std::string, PrefabManager::TemplateList>> PrefabManager::_dirCachePrefabDic;

void PrefabManager::Describe(engine::ClassBuilder<PrefabManager>& c) {
    c.Base<ManagerBase>();
    c.DefaultFactory<ManagerBase>();
}

void PrefabManager::InitData() {
    // Calling InitData again replaces both maps with empty ones. The reserve only avoids early
    // rehashing and sets no limit.
    m_cachePrefabDic = std::make_unique<std::unordered_map<std::string, std::shared_ptr<engine::Template>>>();
    m_cachePrefabDic->reserve(size_t(m_cacheCount));
    _dirCachePrefabDic = std::make_unique<std::unordered_map<std::string, TemplateList>>();
    _dirCachePrefabDic->reserve(size_t(m_cacheCount));
}

void PrefabManager::ClearData() { m_cachePrefabDic.reset(); }

std::shared_ptr<engine::Template> PrefabManager::LoadPrefab(const std::string& prefabPath, bool cachePrefab) {
    if (prefabPath.empty()) return nullptr;
    // A hit is returned whatever cachePrefab says; the flag only decides whether a fresh load is
    // stored.
    if (m_cachePrefabDic)
        if (auto it = m_cachePrefabDic->find(prefabPath); it != m_cachePrefabDic->end()) return it->second;
    auto loaded = ResourceSystem::LoadAsset<engine::Template>(prefabPath);
    // Without InitData (or after ClearData) there is no cache to fill: the load is simply returned.
    if (cachePrefab && m_cachePrefabDic) (*m_cachePrefabDic)[prefabPath] = loaded;
    return loaded;
}

engine::SceneObject* PrefabManager::InstantiatePrefabFromResource(const std::string& prefabPath,
                                                                  engine::Transform* parent, engine::Vec3 localPos,
                                                                  engine::Quat localQua, bool cachePrefab) {
    if (prefabPath.empty()) return nullptr;
    engine::SceneObject& made = engine::Instantiate(LoadPrefab(prefabPath, cachePrefab), parent);
    // The pose is set after parenting and is local, so it is relative to `parent` and replaces the
    // template's own position and rotation.
    made.GetTransform().localPosition = localPos;
    made.GetTransform().localRotation = localQua;
    return &made;
}

std::optional<PrefabManager::TemplateList> PrefabManager::LoadFolder(const std::string& prefabDir, bool cachePrefab) {
    if (_dirCachePrefabDic)
        if (auto it = _dirCachePrefabDic->find(prefabDir); it != _dirCachePrefabDic->end()) return it->second;
    auto loaded = ResourceSystem::LoadAllAssets<engine::Template>(prefabDir, false);
    // An empty optional is not stored, so a folder that gave no result is tried again on the next
    // call.
    if (loaded && cachePrefab && _dirCachePrefabDic) (*_dirCachePrefabDic)[prefabDir] = *loaded;
    return loaded;
}

}  // namespace QORVA::Basic
