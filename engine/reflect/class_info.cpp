/*
 * Looks up class descriptions by C++ type and uses them to load, save and call members on objects
 * known only by an untyped pointer. Module::Insert fills the type table, and FindClass reads it
 * for base links and for an object's dynamic type. The free functions start from the most derived
 * object, and each step to a base class moves the description and the pointer together. A class
 * must be inserted before its objects can be loaded or saved.
 */
#include "engine/reflect/class_info.h"

#include <unordered_map>

#include "engine/reflect/module.h"
#include "engine/scene/object.h"

namespace engine {
namespace {

std::unordered_map<std::type_index, const ClassInfo*>& TypeTable() {
    // A function-local static is built on first use, so registration may run during the start-up
    // of another source file.
    static std::unordered_map<std::type_index, const ClassInfo*> table;
    return table;
}

std::vector<std::unique_ptr<Module>>& Modules() {
    static std::vector<std::unique_ptr<Module>> modules;
    return modules;
}

}  // namespace

ClassInfo::ClassInfo(const Module* module, std::string fullName, std::type_index type)
    : module_(module), fullName_(std::move(fullName)), type_(type) {
    size_t dot = fullName_.rfind('.');
    // "Game.UI.Level" gives "Level"; a name without a dot is kept whole. The member is read here
    // because the parameter has been moved from.
    name_ = dot == std::string::npos ? fullName_ : fullName_.substr(dot + 1);
}

// Looked up at each call, so a base may be registered after its derived class; until then this is
// null.
const ClassInfo* ClassInfo::Base() const { return baseType_ ? FindClass(*baseType_) : nullptr; }

bool ClassInfo::IsA(const ClassInfo& other) const {
    // Descriptions are compared by address, which works because the table holds one per type.
    for (const ClassInfo* c = this; c; c = c->Base())
        if (c == &other) return true;
    return false;
}

std::vector<const FieldInfo*> ClassInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    // Base fields come first, from the root of the chain down to this class.
    if (const ClassInfo* base = Base()) out = base->AllFields();
    for (auto& f : fields_) out.push_back(&f);
    return out;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view name) const {
    for (auto& m : methods_)
        if (m.name == name) return &m;
    const ClassInfo* base = Base();
    return base ? base->FindMethod(name) : nullptr;
}

void ClassInfo::LoadErased(void* object, const Json& fields, LoadContext& ctx) const {
    if (!fields.is_object())
        throw ContentError("expected an object of fields for " + fullName_ + ", found " + JsonTypeName(fields));
    // Fields are loaded in the order the JSON object iterates, and an exception leaves those
    // already loaded in place. Fields the JSON does not mention keep their values.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // Find the field on this class or a base, adjusting the pointer on the way down.
        const ClassInfo* at = this;
        void* target = object;
        const FieldInfo* field = nullptr;
        while (at && !field) {
            for (auto& f : at->fields_)
                if (f.name == it.key()) field = &f;
            if (!field) {
                if (!at->toBase_) break;
                // The cast belongs to the class being left, so it runs before `at` moves on. A
                // base subobject may start at another address, and the field's accessor casts the
                // pointer straight to its own class.
                target = at->toBase_(target);
                at = at->Base();
            }
        }
        if (!field) throw ContentError("unknown field '" + it.key() + "' of " + fullName_);
        try {
            field->access.load(target, it.value(), ctx);
        } catch (const ContentError& e) {
            // Each level of nesting adds its prefix, so an error inside a record reads "field 'a':
            // field 'b': ...".
            throw ContentError("field '" + it.key() + "': " + e.what());
        }
    }
}

Json ClassInfo::SaveErased(const void* object, SaveContext& ctx) const {
    Json out = Json::object();
    const ClassInfo* base = Base();
    // The base's fields go in first, so a field of the same name in this class replaces the base's
    // value.
    if (base && toBase_) out = base->SaveErased(toBase_(const_cast<void*>(object)), ctx);
    for (auto& f : fields_) out[f.name] = f.access.save(object, ctx);
    return out;
}

const ClassInfo* FindClass(std::type_index type) {
    auto it = TypeTable().find(type);
    return it == TypeTable().end() ? nullptr : it->second;
}

// typeid sees the dynamic type, so an object passed as a base reference still finds its own class.
const ClassInfo* ClassOfObject(const Object& object) { return FindClass(typeid(object)); }

namespace {
// Objects are registered by their most derived class, whose description holds the cast from
// Object. Every described object class lists Object among its bases' chain through Component.
void* MostDerived(const Object& object) { return const_cast<void*>(dynamic_cast<const void*>(&object)); }

const ClassInfo& RequireClass(const Object& object) {
    const ClassInfo* info = ClassOfObject(object);
    if (!info) throw ContentError(std::string("class ") + typeid(object).name() + " is not described");
    return *info;
}
}  // namespace

void LoadFields(Object& object, const Json& fields, LoadContext& ctx) {
    RequireClass(object).LoadErased(MostDerived(object), fields, ctx);
}

Json SaveFields(const Object& object, SaveContext& ctx) {
    return RequireClass(object).SaveErased(MostDerived(object), ctx);
}

bool InvokeMethod(Object& object, std::string_view method, const MethodArg& arg) {
    const ClassInfo* info = ClassOfObject(object);
    if (!info) return false;
    // Methods of a base take the base's pointer: walk down with the casts.
    void* target = MostDerived(object);
    // The search starts at the most derived class, so a method described there hides one of the
    // same name in a base. The result says only whether a method was found and run; what the
    // method returns is dropped.
    for (const ClassInfo* at = info; at; at = at->Base()) {
        for (auto& m : at->OwnMethods())
            if (m.name == method) {
                m.invoke(target, arg);
                return true;
            }
        target = at->CastToBase(target);
        if (!target) break;
    }
    return false;
}

Module& Module::Define(const std::string& name) {
    // Defining a name again returns the existing module. Modules are held by pointer, so
    // references handed out earlier stay valid when the vector grows.
    for (auto& m : Modules())
        if (m->Name() == name) return *m;
    Modules().push_back(std::make_unique<Module>(name));
    return *Modules().back();
}

const Module* Module::Find(std::string_view name) {
    for (auto& m : Modules())
        if (m->Name() == name) return m.get();
    return nullptr;
}

ClassInfo& Module::Insert(std::unique_ptr<ClassInfo> info) {
    // The reference is taken before ownership moves into owned_; the table and classes_ hold plain
    // pointers that rely on owned_ keeping the description alive.
    ClassInfo& ref = *info;
    TypeTable()[ref.Type()] = &ref;
    classes_.push_back(&ref);
    owned_.push_back(std::move(info));
    return ref;
}

}  // namespace engine
