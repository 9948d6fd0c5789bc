// ButtonAction: a click action authored in a template — call `method` of the `component`
// (a class full name, e.g. "LevelMgr") on the `target` scene object, with `argument`.
// Content writes {"target": "Path/In/Template", "component": "...", "method": "...",
// "argument": null | true | 3 | 1.5 | "text"}.
//
// Invoke logs an error naming the button, the target, the class and the method when the target
// is gone, carries no such component, or the class has no such method; it never throws.
#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/class_builder.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/scene_object.h"

namespace engine {

template <>
struct FieldCodec<MethodArg> {
    static constexpr const char* kName = "argument";
    static Json Save(const MethodArg& v, SaveContext&);
    static void Load(MethodArg& v, const Json& j, LoadContext&);
};

struct ButtonAction {
    Ref<SceneObject> target;
    std::string component;
    std::string method;
    MethodArg argument;

    // `where` names the button for error messages.
    // `button` names the clicked button in what is logged (built only when something is).
    void Invoke(std::string_view button) const;

    static void Describe(ClassBuilder<ButtonAction>& c);
};

}  // namespace engine
