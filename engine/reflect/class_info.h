// ClassInfo: what the program knows of one class at run time — its dotted full name, its module,
// its base, its annotations, its factories and its described fields and methods.
//
// A class is described once, next to its declaration, in a static Describe(ClassBuilder<T>&)
// (class_builder.h). That one description serves the template reader and instantiation (each
// copy loads the checked values, its references resolved inside the copy), the XML store and
// text loader, and the debug console's inspector (which shows fields by their kind, typeName,
// and references by the path SaveContext gives); nothing keeps a second list.
//
// Field and method accessors work on an erased object pointer internally; the public entry
// points below are typed, so the erasure never leaves this layer.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/field_context.h"

namespace engine {

class Module;
class Object;

// Base of class annotations (a panel's template binding, for example).
struct Annotation {
    virtual ~Annotation() = default;
};

// The argument of a described method called from content (a button action, an animation event).
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

namespace detail {
struct FieldAccess {
    std::function<Json(const void* object, SaveContext& ctx)> save;
    std::function<void(void* object, const Json& value, LoadContext& ctx)> load;
};
}  // namespace detail

struct FieldInfo {
    std::string name;
    std::string typeName;
    detail::FieldAccess access;
};

struct MethodInfo {
    std::string name;
    std::string argType;  // "" when it takes nothing
    std::function<void(void* object, const MethodArg& arg)> invoke;
};

class ClassInfo {
public:
    // `module` is nullptr for a description that no module lists.
    ClassInfo(const Module* module, std::string fullName, std::type_index type);

    const Module* GetModule() const { return module_; }
    const std::string& FullName() const { return fullName_; }  // "QORVA.Basic.UIManager", "LevelMgr"
    const std::string& Name() const { return name_; }          // after the last dot
    std::type_index Type() const { return type_; }
    bool IsPublic() const { return isPublic_; }

    // The described base class, or nullptr (also when the base is not registered yet).
    const ClassInfo* Base() const;
    // True when this class is `other` or derives from it.
    bool IsA(const ClassInfo& other) const;

    template <class A>
    const A* GetAnnotation() const {
        for (auto& a : annotations_)
            if (auto* typed = dynamic_cast<const A*>(a.get())) return typed;
        return nullptr;
    }

    // --- Factories, looked up by the exact signature they were described with.
    template <class Base, class... Args>
    bool HasFactory() const {
        return factories_.count(typeid(std::function<std::unique_ptr<Base>(Args...)>)) != 0;
    }
    // nullptr when the class has no factory of that signature.
    template <class Base, class... Args>
    std::unique_ptr<Base> Create(Args... args) const {
        auto it = factories_.find(typeid(std::function<std::unique_ptr<Base>(Args...)>));
        if (it == factories_.end()) return nullptr;
        return std::any_cast<const std::function<std::unique_ptr<Base>(Args...)>&>(it->second)(
            std::forward<Args>(args)...);
    }

    // --- Fields and methods, this class's own followed by its bases'
    std::vector<const FieldInfo*> AllFields() const;
    const MethodInfo* FindMethod(std::string_view name) const;
    const std::vector<MethodInfo>& OwnMethods() const { return methods_; }
    // An object of this class seen as its described base (nullptr without a base).
    void* CastToBase(void* object) const { return toBase_ ? toBase_(object) : nullptr; }

    // --- Whole-object operations over every field, bases' first. The object must be of this class.
    // Load reads a JSON object of field values; unknown names and wrong types are ContentErrors
    // naming the field. Fields the JSON leaves out keep their values.
    void LoadErased(void* object, const Json& fields, LoadContext& ctx) const;
    Json SaveErased(const void* object, SaveContext& ctx) const;

private:
    template <class T>
    friend class ClassBuilder;

    const Module* module_;
    std::string fullName_;
    std::string name_;
    std::type_index type_;
    std::optional<std::type_index> baseType_;
    std::function<void*(void*)> toBase_;
    bool isPublic_ = true;
    std::vector<std::shared_ptr<const Annotation>> annotations_;
    std::unordered_map<std::type_index, std::any> factories_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

// The registered description of a C++ type, or nullptr.
const ClassInfo* FindClass(std::type_index type);
template <class T>
const ClassInfo* FindClass() {
    return FindClass(typeid(T));
}
// The description of an object's dynamic class (its most derived described class), or nullptr.
const ClassInfo* ClassOfObject(const Object& object);

// Typed entry points for objects of a described class (components): they use the object's
// dynamic class. They throw ContentError when the class is not described.
void LoadFields(Object& object, const Json& fields, LoadContext& ctx);
Json SaveFields(const Object& object, SaveContext& ctx);
// Calls a described method by name; false when the class has no such method. A wrong argument
// type is a ContentError. Exceptions of the method itself propagate.
bool InvokeMethod(Object& object, std::string_view method, const MethodArg& arg);

namespace detail {
template <class A>
A ConvertArg(const MethodArg& arg) {
    if (auto* exact = std::get_if<A>(&arg)) return *exact;
    if constexpr (std::is_same_v<A, float>) {
        if (auto* i = std::get_if<int>(&arg)) return float(*i);
    }
    if constexpr (std::is_same_v<A, std::string>) {
        if (std::holds_alternative<std::monostate>(arg)) return std::string();
    }
    throw ContentError("method argument of the wrong type");
}
}  // namespace detail

}  // namespace engine
