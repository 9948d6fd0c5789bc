// Helper: finding child objects and their components inside a hierarchy, by "/"-separated path
// (each step among the direct children of the previous one) or by a name filter.
//
// Contract violations throw FrameworkException with the framework's texts:
//   FindChild(parent, path)      parent absent or path empty  -> "FindChild() error! path=<path>"
//   FindChild<T>(parent, path)   parent absent or path empty  -> "FindChild() error!"
//                                no such child, or it has no T -> "FindChild() error! path=<path>"
//   FindChilds<T>(parent, ...)   parent absent                 -> "FindChilds() error!"
// T is a component class, or engine::Transform for the objects' transforms. Pointers are valid
// for the current call; keep engine::Ref handles beyond it.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "basic/core/framework_exception.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace QORVA::Basic {

class Helper {
public:
    // The descendant at `path`, or nullptr.
    static engine::Transform* FindChild(engine::Transform* parent, const std::string& path) {
        if (!parent || path.empty()) throw FrameworkException("FindChild() error! path=" + path);
        return parent->Find(path);
    }

    // The T of the descendant at `path`; never nullptr.
    template <class T>
    static T* FindChild(engine::Transform* parent, const std::string& path) {
        if (!parent || path.empty()) throw FrameworkException("FindChild() error!");
        engine::Transform* child = parent->Find(path);
        T* found = child ? Of<T>(child->Owner()) : nullptr;
        if (!found) throw FrameworkException("FindChild() error! path=" + path);
        return found;
    }

    // The T's of `parent` and every descendant, inactive ones included, parent first and then
    // depth first in child order; without the parent's own first T when `removeParent`; only
    // those whose object's name contains `containName` (case-sensitive) when it is not empty.
    template <class T>
    static std::vector<T*> FindChilds(engine::Transform* parent, const std::string& containName, bool removeParent) {
        if (!parent) throw FrameworkException("FindChilds() error!");
        std::vector<T*> all;
        Collect<T>(*parent, all);
        if (removeParent && !all.empty() && &Owner(*all.front()) == &parent->Owner()) all.erase(all.begin());
        if (containName.empty()) return all;
        std::vector<T*> kept;
        for (T* t : all)
            if (Owner(*t).Name().find(containName) != std::string::npos) kept.push_back(t);
        return kept;
    }

private:
    template <class T>
    static T* Of(engine::SceneObject& object) {
        if constexpr (std::is_same_v<T, engine::Transform>) return &object.GetTransform();
        else return object.GetComponent<T>();
    }
    template <class T>
    static engine::SceneObject& Owner(T& t) {
        return t.Owner();
    }
    template <class T>
    static void Collect(engine::Transform& at, std::vector<T*>& out) {
        if constexpr (std::is_same_v<T, engine::Transform>) {
            out.push_back(&at);
        } else {
            for (auto& c : at.Owner().Components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (size_t i = 0; i < at.ChildCount(); ++i) Collect<T>(at.Child(i), out);
    }
};

}  // namespace QORVA::Basic
