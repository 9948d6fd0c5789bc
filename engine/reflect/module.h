// Module: a named list of described classes in declaration order ("QORVA-Basic",
// "Assembly-Gameplay"). Discovery of managers and panels walks a module's list.
//
//   engine::Module& m = engine::Module::Define("QORVA-Basic");
//   m.Add<UpdateManager>("QORVA.Basic.UpdateManager");   // calls UpdateManager::Describe
//
// Modules live for the whole process. Define is idempotent: defining a module again returns the
// existing one, and adding a class that the module already lists returns its description.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/class_builder.h"

namespace engine {

class Module {
public:
    static Module& Define(const std::string& name);
    // nullptr when no module of that name is defined.
    static const Module* Find(std::string_view name);

    const std::string& Name() const { return name_; }
    const std::vector<const ClassInfo*>& Classes() const { return classes_; }

    template <class T>
    const ClassInfo& Add(std::string fullName) {
        if (const ClassInfo* existing = FindClass(typeid(T))) return *existing;
        ClassInfo& info = Insert(std::make_unique<ClassInfo>(this, std::move(fullName), typeid(T)));
        if constexpr (Described<T>) {
            ClassBuilder<T> builder(info);
            T::Describe(builder);
        }
        return info;
    }

    explicit Module(std::string name) : name_(std::move(name)) {}

private:
    ClassInfo& Insert(std::unique_ptr<ClassInfo> info);

    std::string name_;
    std::vector<std::unique_ptr<ClassInfo>> owned_;
    std::vector<const ClassInfo*> classes_;
};

}  // namespace engine
