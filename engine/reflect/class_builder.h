// ClassBuilder<T>: the one description of a class, written in its static Describe:
//
//   void Level::Describe(engine::ClassBuilder<Level>& c) {
//       c.Base<engine::Component>();
//       c.ComponentFactory();
//       c.Field("LevelData", &Level::LevelData);
//       c.Method("CheckGirl", &Level::CheckGirl);
//   }
//
// Describe is a member, so its factories may call a non-public constructor. The default factory
// (ComponentFactory, DefaultFactory) reaches it through FactoryAccess, which a class whose
// parameterless constructor is not public names as a friend.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/reflect/class_info.h"
#include "engine/reflect/field_codec.h"

namespace engine {

class Component;

// The one way a default factory reaches a class's parameterless constructor, also a non-public
// one: such a class declares `friend class engine::FactoryAccess;`.
class FactoryAccess {
    template <class T>
    friend class ClassBuilder;
    template <class T>
    static std::unique_ptr<T> Make() {
        return std::unique_ptr<T>(new T());
    }
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        info_.baseType_ = typeid(B);
        info_.toBase_ = [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); };
        return *this;
    }

    ClassBuilder& NonPublic() {
        info_.isPublic_ = false;
        return *this;
    }

    template <class A, class... Args>
    ClassBuilder& Annotate(Args&&... args) {
        info_.annotations_.push_back(std::make_shared<const A>(std::forward<Args>(args)...));
        return *this;
    }

    // make(args...) returns a std::unique_ptr<T>; it is stored as a factory of Base.
    template <class BaseT, class... Args, class F>
    ClassBuilder& Factory(F make) {
        std::function<std::unique_ptr<BaseT>(Args...)> fn = [make](Args... args) -> std::unique_ptr<BaseT> {
            return std::unique_ptr<BaseT>(make(std::forward<Args>(args)...).release());
        };
        info_.factories_[typeid(std::function<std::unique_ptr<BaseT>(Args...)>)] = std::move(fn);
        return *this;
    }

    // The factory of Base that makes a T with its parameterless constructor.
    template <class BaseT>
    ClassBuilder& DefaultFactory() {
        return Factory<BaseT>([] { return FactoryAccess::Make<T>(); });
    }
    // What content adds a component with.
    ClassBuilder& ComponentFactory() { return DefaultFactory<Component>(); }

    template <class M, class C>
    ClassBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo field{std::move(name), FieldCodec<M>::kName, {}};
        field.access.save = [member](const void* object, SaveContext& ctx) {
            return FieldCodec<M>::Save(static_cast<const T*>(object)->*member, ctx);
        };
        field.access.load = [member](void* object, const Json& value, LoadContext& ctx) {
            FieldCodec<M>::Load(static_cast<T*>(object)->*member, value, ctx);
        };
        info_.fields_.push_back(std::move(field));
        return *this;
    }

    template <class R, class C>
    ClassBuilder& Method(std::string name, R (C::*fn)()) {
        info_.methods_.push_back(
            {std::move(name), "", [fn](void* object, const MethodArg&) { (static_cast<T*>(object)->*fn)(); }});
        return *this;
    }

    template <class R, class C, class A>
    ClassBuilder& Method(std::string name, R (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        static_assert(std::is_same_v<Arg, bool> || std::is_same_v<Arg, int> || std::is_same_v<Arg, float> ||
                          std::is_same_v<Arg, std::string>,
                      "content can pass bool, int, float or string");
        info_.methods_.push_back({std::move(name), FieldCodec<Arg>::kName, [fn](void* object, const MethodArg& arg) {
                                      (static_cast<T*>(object)->*fn)(detail::ConvertArg<Arg>(arg));
                                  }});
        return *this;
    }

private:
    ClassInfo& info_;
};

// The description of T: its registered one, or one built for it alone (records that no module
// lists). Built once.
template <class T>
const ClassInfo& DescriptionOf() {
    if (const ClassInfo* registered = FindClass(typeid(T))) return *registered;
    static const std::unique_ptr<ClassInfo> standalone = [] {
        auto info = std::make_unique<ClassInfo>(nullptr, typeid(T).name(), typeid(T));
        ClassBuilder<T> builder(*info);
        T::Describe(builder);
        return info;
    }();
    return *standalone;
}

// Described records (plain classes with a Describe) map to a JSON object of their fields.
template <class T>
struct FieldCodec<T, std::enable_if_t<Described<T> && !std::is_base_of_v<Object, T>>> {
    static constexpr const char* kName = "record";
    static Json Save(const T& v, SaveContext& ctx) { return DescriptionOf<T>().SaveErased(&v, ctx); }
    static void Load(T& v, const Json& j, LoadContext& ctx) { DescriptionOf<T>().LoadErased(&v, j, ctx); }
};

}  // namespace engine
