/*
 * Converts a click action's argument to and from JSON and carries the action out. Invoke resolves
 * the target object, looks through its components for one whose class matches the authored name,
 * and calls the method on it by name; a step that finds nothing ends in a logged error.
 */
#include "engine/ui/button_action.h"

#include "engine/log/guarded_call.h"
#include "engine/log/log.h"

namespace engine {

Json FieldCodec<MethodArg>::Save(const MethodArg& v, SaveContext&) {
    return std::visit(
        [](const auto& x) -> Json {
            // The empty argument has no JSON value of its own, so it is written as null, which
            // Load turns back into the empty state.
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) return nullptr;
            else return x;
        },
        v);
}

void FieldCodec<MethodArg>::Load(MethodArg& v, const Json& j, LoadContext& ctx) {
    // Numbers go through their own codecs, which refuse what their type cannot hold.
    auto load = [&]<class T>(T value) {
        // Loading into a copy means that a codec that throws leaves v as it was.
        FieldCodec<T>::Load(value, j, ctx);
        v = value;
    };
    // The integer test must precede is_number, which is true for integers as well: 3 becomes an
    // int, 1.5 a float. An array or object reaches the final throw.
    if (j.is_null()) v = std::monostate{};
    else if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) load(int{});
    else if (j.is_number()) load(float{});
    else if (j.is_string()) v = j.get<std::string>();
    else throw ContentError("expected null, true/false, a number or a string, found " + JsonTypeName(j));
}

void ButtonAction::Describe(ClassBuilder<ButtonAction>& c) {
    c.Field("target", &ButtonAction::target);
    c.Field("component", &ButtonAction::component);
    c.Field("method", &ButtonAction::method);
    c.Field("argument", &ButtonAction::argument);
}

void ButtonAction::Invoke(std::string_view button) const {
    auto what = [&] {
        return "click action of button '" + std::string(button) + "' (" + component + "." + method + ")";
    };
    SceneObject* object = target.Get();
    if (!object) {
        Log::Error(what() + ": its target object is gone");
        return;
    }
    for (auto& c : object->Components()) {
        // Climbs from the component's own class through its bases, so an action that names a base
        // class also finds a component of a derived class.
        for (const ClassInfo* info = ClassOfObject(*c); info; info = info->Base()) {
            if (info->FullName() != component) continue;
            GuardedCall(
                [&] {
                    if (!InvokeMethod(*c, method, argument))
                        Log::Error(what() + ": " + component + " has no method '" + method + "'");
                },
                [&] { return what() + " on '" + object->Name() + "'"; });
            // The first matching component settles the action, even when it lacks the method; a
            // second one of the same class is not tried.
            return;
        }
    }
    Log::Error(what() + ": '" + object->Name() + "' carries no " + component);
}

}  // namespace engine
