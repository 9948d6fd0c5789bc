// FieldCodec<T>: how a value of type T is saved to JSON and loaded from it, and the name of its kind
// (kName: what the inspector shows and how it edits the value). The class
// descriptions use it for every field; it is the one place a value type's mapping lives.
//
// Provided here: bool, integers, floats, strings, enumerations with an EnumDescription, vectors,
// the math types, described records (classes with a static Describe), and Ref<T> references
// (resolved through the context). Other layers add specialisations for their own types.
// A number its type cannot hold (99999999999 for an int, 1e39 for a float) is a ContentError
// naming the value and the range, never a wrapped or infinite value.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/vector.h"
#include "engine/reflect/field_context.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"

namespace engine {

template <class T>
class ClassBuilder;

// Specialise for an enumeration to name its members:
//   template <> struct engine::EnumDescription<GirlType> {
//       static constexpr std::pair<GirlType, const char*> members[] = {{GirlType::A, "A"}, ...};
//   };
template <class E>
struct EnumDescription;

template <class T, class = void>
struct FieldCodec;

template <class T>
concept Described = requires(ClassBuilder<T>& c) {
    T::Describe(c);
};

std::string JsonTypeName(const Json& value);

template <>
struct FieldCodec<bool> {
    static constexpr const char* kName = "bool";
    static Json Save(const bool& v, SaveContext&) { return v; }
    static void Load(bool& v, const Json& j, LoadContext&) {
        if (!j.is_boolean()) throw ContentError("expected true or false, found " + JsonTypeName(j));
        v = j.get<bool>();
    }
};

namespace detail {
template <class T>
ContentError OutOfRange(const Json& j) {
    return ContentError(j.dump() + " is out of range (" + Json(std::numeric_limits<T>::lowest()).dump() + " to " +
                        Json(std::numeric_limits<T>::max()).dump() + ")");
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kName = std::is_integral_v<T> ? "integer" : "number";
    static Json Save(const T& v, SaveContext&) { return v; }
    static void Load(T& v, const Json& j, LoadContext&) {
        if constexpr (std::is_integral_v<T>) {
            // The JSON reader makes whole numbers beyond 64 bits floating-point ones.
            if (j.is_number_float() && std::abs(j.get<double>()) >= 0x1p63) throw detail::OutOfRange<T>(j);
            if (!j.is_number_integer()) throw ContentError("expected a whole number, found " + JsonTypeName(j));
            // Converting would wrap (99999999999 into an int reads 1215752191).
            bool fits =
                j.is_number_unsigned() ? std::in_range<T>(j.get<uint64_t>()) : std::in_range<T>(j.get<int64_t>());
            if (!fits) throw detail::OutOfRange<T>(j);
        } else {
            if (!j.is_number()) throw ContentError("expected a number, found " + JsonTypeName(j));
            // A double beyond the type's range would become infinity.
            if (std::abs(j.get<double>()) > double(std::numeric_limits<T>::max())) throw detail::OutOfRange<T>(j);
        }
        v = j.get<T>();
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kName = "string";
    static Json Save(const std::string& v, SaveContext&) { return v; }
    static void Load(std::string& v, const Json& j, LoadContext&) {
        if (!j.is_string()) throw ContentError("expected a string, found " + JsonTypeName(j));
        v = j.get<std::string>();
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kName = "enumeration";
    static Json Save(const E& v, SaveContext&) {
        for (auto& [value, name] : EnumDescription<E>::members)
            if (value == v) return name;
        return static_cast<std::underlying_type_t<E>>(v);
    }
    static void Load(E& v, const Json& j, LoadContext&) {
        if (j.is_string()) {
            for (auto& [value, name] : EnumDescription<E>::members)
                if (j.get<std::string>() == name) {
                    v = value;
                    return;
                }
            std::string known;
            for (auto& [value, name] : EnumDescription<E>::members)
                known += std::string(known.empty() ? "" : ", ") + name;
            throw ContentError("unknown member '" + j.get<std::string>() + "' (known: " + known + ")");
        }
        throw ContentError("expected a member name, found " + JsonTypeName(j));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* kName = "array";
    static Json Save(const std::vector<T>& v, SaveContext& ctx) {
        Json out = Json::array();
        for (auto& item : v) out.push_back(FieldCodec<T>::Save(item, ctx));
        return out;
    }
    static void Load(std::vector<T>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) throw ContentError("expected an array, found " + JsonTypeName(j));
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::Load(out[i], j[i], ctx);
            } catch (const ContentError& e) {
                throw ContentError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        v = std::move(out);
    }
};

namespace detail {
// Item `i` of an array of numbers, as a float; throws ContentError when it is no number or
// beyond a float's range.
float FloatAt(const Json& array, size_t i);

template <class V, size_t N>
struct FloatArrayCodec {
    static constexpr const char* kName = "vector";
    static Json Save(const V& v, SaveContext&) {
        const float* f = &v.x;
        Json out = Json::array();
        for (size_t i = 0; i < N; ++i) out.push_back(f[i]);
        return out;
    }
    static void Load(V& v, const Json& j, LoadContext&) {
        if (!j.is_array() || j.size() != N)
            throw ContentError("expected an array of " + std::to_string(N) + " numbers, found " + JsonTypeName(j));
        float f[N];
        for (size_t i = 0; i < N; ++i) f[i] = FloatAt(j, i);
        std::copy(f, f + N, &v.x);
    }
};
}  // namespace detail

template <>
struct FieldCodec<Vec2> : detail::FloatArrayCodec<Vec2, 2> {};
template <>
struct FieldCodec<Vec3> : detail::FloatArrayCodec<Vec3, 3> {};
template <>
struct FieldCodec<Quat> : detail::FloatArrayCodec<Quat, 4> {};

// Colours read as [r, g, b] or [r, g, b, a] in 0..1, or as "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static constexpr const char* kName = "colour";
    static Json Save(const Color& c, SaveContext&) { return {c.r, c.g, c.b, c.a}; }
    static void Load(Color& c, const Json& j, LoadContext& ctx);
};

// A reference to another object of the same document, written as its path there.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* kName = "reference";
    static Json Save(const Ref<T>& v, SaveContext& ctx) {
        if (!v) return nullptr;
        std::string path = ctx.ReferencePath(*v.Get());
        return path.empty() ? Json(nullptr) : Json(path);
    }
    static void Load(Ref<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) throw ContentError("expected a reference path, found " + JsonTypeName(j));
        const std::string path = j.get<std::string>();
        SceneObject* target = ctx.ResolveObject(path);
        if (!target) throw ContentError("reference '" + path + "' names nothing in this file");
        T* typed = nullptr;
        if constexpr (std::is_base_of_v<SceneObject, T>) typed = target;
        else typed = target->GetComponent<T>();
        if (!typed) throw ContentError("reference '" + path + "' names an object without the wanted component");
        v = typed;
    }
};

}  // namespace engine
