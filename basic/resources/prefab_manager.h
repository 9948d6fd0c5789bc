// PrefabManager: the manager that loads templates by path, optionally caches them, and makes
// instances of them under a parent.
//
// - Two caches, shared by every instance of the class (a new root's manager replaces them when
//   it initialises): single templates by path, and whole template folders by folder path.
//   Keys are the paths exactly as passed (letter case counts). An entry may hold an empty
//   template when its path named none; the caches hold templates until ClearData / InitData.
// - Instances keep the template's own local transform relative to the parent (nullptr parent:
//   the top level of the world); InstantiatePrefabFromResource then sets position and rotation.
// - A missing template makes InstantiatePrefabFromResource fail with the engine's
//   ContentError, which reaches the caller.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "basic/core/manager_base.h"
#include "basic/resources/resource_system.h"
#include "engine/assets/template.h"
#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"
#include "engine/scene/scene_object.h"

namespace QORVA::Basic {

class PrefabManager : public ManagerBase {
public:
    static void Describe(engine::ClassBuilder<PrefabManager>& c);

    std::shared_ptr<engine::Template> LoadPrefab(const std::string& prefabPath, bool cachePrefab);

    // The new object (valid for this call; keep a Ref), or nullptr for an empty path.
    engine::SceneObject* InstantiatePrefabFromResource(const std::string& prefabPath, engine::Transform* parent,
                                                       engine::Vec3 localPos, engine::Quat localQua, bool cachePrefab);

    // One instance of every template in the folder, in the folder's order, and each instance's
    // T (nullptr where it has none). Empty when the folder cannot be loaded.
    template <class T>
    std::vector<T*> InstantiatePrefabsFromResource(const std::string& prefabDir, engine::Transform* parent,
                                                   bool cachePrefab);

protected:
    void InitData() override;
    void ClearData() override;

private:
    using TemplateList = std::vector<std::shared_ptr<engine::Template>>;
    friend class engine::FactoryAccess;  // the default factory
    PrefabManager() = default;
    // A copy of the list, so that instances waking up may use the caches freely.
    std::optional<TemplateList> LoadFolder(const std::string& prefabDir, bool cachePrefab);

    int m_cacheCount = 10;
    static std::unique_ptr<std::unordered_map<std::string, std::shared_ptr<engine::Template>>> m_cachePrefabDic;
    static std::unique_ptr<std::unordered_map<std::string, TemplateList>> _dirCachePrefabDic;
};

template <class T>
std::vector<T*> PrefabManager::InstantiatePrefabsFromResource(const std::string& prefabDir, engine::Transform* parent,
                                                              bool cachePrefab) {
    std::optional<TemplateList> templates = LoadFolder(prefabDir, cachePrefab);
    std::vector<T*> out;
    if (!templates) return out;
    out.reserve(templates->size());
    for (auto& t : *templates) out.push_back(engine::Instantiate(t, parent).template GetComponent<T>());
    return out;
}

}  // namespace QORVA::Basic
