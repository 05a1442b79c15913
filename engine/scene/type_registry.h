#pragma once

#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/scene/field_codec.h"

namespace engine {

// The numbers a field may hold (each axis of a vector), checked by the loader and the content
// checker alike: counts that would exhaust memory, sizes below zero, masses of zero.
struct FieldLimit {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool lowExcluded = false;

    static FieldLimit atLeast(double low) { return {low, std::numeric_limits<double>::infinity(), false}; }
    static FieldLimit above(double low) { return {low, std::numeric_limits<double>::infinity(), true}; }
    static FieldLimit between(double low, double high) { return {low, high, false}; }

    bool allows(double value) const { return (lowExcluded ? value > low : value >= low) && value <= high; }
    // "expected a number above 0", for messages.
    std::string describe() const;
};

template <class V>
bool withinLimit(const V& value, const FieldLimit& limit) {
    if constexpr (std::is_arithmetic_v<V>) {
        return limit.allows(static_cast<double>(value));
    } else {
        const float* axes = &value.x;
        for (size_t i = 0; i < sizeof(V) / sizeof(float); ++i)
            if (!limit.allows(axes[i])) return false;
        return true;
    }
}

// Chains `.field("name", &T::member)` onto a registered type. Each component, struct or
// data-asset type registers once, from a static object in its own source file:
//   static const auto kFields = registerComponent<Camera>().field("fieldOfView", &Camera::fieldOfView);
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo* info) : m_info(info) {}

    template <class Owner, class V>
    TypeBuilder& field(std::string name, V Owner::*member) {
        return addField(std::move(name), member, std::nullopt);
    }
    // A number or vector field that refuses values outside `limit`.
    template <class Owner, class V>
    TypeBuilder& field(std::string name, V Owner::*member, FieldLimit limit) {
        static_assert(kLimitable<V>, "limits are for numbers and vectors");
        return addField(std::move(name), member, limit);
    }

    // A check of the whole component once every object of its file is built and filled (its
    // place in the hierarchy, fields that depend on each other): a problem, or "" when sound.
    TypeBuilder& check(std::function<std::string(const T&)> problem) {
        if (m_info)
            TypeRegistry::addCheck(m_info->type, [problem = std::move(problem)](const Component& component) {
                return problem(static_cast<const T&>(component));
            });
        return *this;
    }

    // A field kept behind a getter and a setter (colours that tweens fade, clamped amounts).
    template <class V, class Owner, class Getter>
    TypeBuilder& property(std::string name, Getter (Owner::*getter)() const, void (Owner::*setter)(V)) {
        static_assert(std::is_base_of_v<Owner, T>, "the accessors must belong to the registered type");
        using Value = std::decay_t<V>;
        if (!m_info) return *this;
        m_info->fields.push_back({std::move(name),
                                  [setter](void* owner, const JsonValue& value, FieldReader& reader) {
                                      Value v{};
                                      if (!FieldCodec<Value>::read(value, v, reader)) return false;
                                      (static_cast<T*>(owner)->*setter)(v);
                                      return true;
                                  },
                                  [getter](const void* owner) {
                                      return FieldCodec<Value>::write(
                                          (static_cast<const T*>(owner)->*getter)());
                                  }});
        return *this;
    }

    // An operation scenes may bind to: `void()` or `void(V)` with V a bool, int, float or string.
    template <class Owner>
    TypeBuilder& operation(std::string name, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, T>, "the operation must belong to the registered type");
        if (m_info)
            m_info->operations.push_back(
                {std::move(name), OperationInfo::Argument::None,
                 [method](void* owner, const JsonValue&) { (static_cast<T*>(owner)->*method)(); }});
        return *this;
    }
    template <class Owner, class A>
    TypeBuilder& operation(std::string name, void (Owner::*method)(A)) {
        static_assert(std::is_base_of_v<Owner, T>, "the operation must belong to the registered type");
        using V = std::decay_t<A>;
        constexpr OperationInfo::Argument kind =
            std::is_same_v<V, bool>          ? OperationInfo::Argument::Bool
            : std::is_integral_v<V>          ? OperationInfo::Argument::Int
            : std::is_floating_point_v<V>    ? OperationInfo::Argument::Float
            : std::is_same_v<V, std::string> ? OperationInfo::Argument::String
                                             : OperationInfo::Argument::None;
        static_assert(kind != OperationInfo::Argument::None, "operations take a bool, int, float or string");
        if (m_info)
            m_info->operations.push_back({std::move(name), kind, [method](void* owner, const JsonValue& arg) {
                                              (static_cast<T*>(owner)->*method)(argumentAs<V>(arg));
                                          }});
        return *this;
    }

  private:
    // The argument was checked against the operation's kind when the scene was read.
    template <class V>
    static V argumentAs(const JsonValue& arg) {
        if constexpr (std::is_same_v<V, bool>)
            return arg.boolean;
        else if constexpr (std::is_arithmetic_v<V>)
            return static_cast<V>(arg.number);
        else
            return arg.text;
    }

    template <class V>
    static constexpr bool kLimitable =
        std::is_arithmetic_v<V> || std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>;

    template <class Owner, class V>
    TypeBuilder& addField(std::string name, V Owner::*member, std::optional<FieldLimit> limit) {
        static_assert(std::is_base_of_v<Owner, T>, "the member must belong to the registered type");
        if (!m_info) return *this;
        m_info->fields.push_back({std::move(name),
                                  [member, limit](void* owner, const JsonValue& value, FieldReader& reader) {
                                      // Starts from the current value: a struct written in part keeps the
                                      // rest.
                                      V read = static_cast<T*>(owner)->*member;
                                      if (!FieldCodec<V>::read(value, read, reader)) return false;
                                      if constexpr (kLimitable<V>) {
                                          if (limit && !withinLimit(read, *limit))
                                              return reader.fail(value, limit->describe());
                                      } else {
                                          (void)limit;  // only numbers and vectors have limits
                                      }
                                      static_cast<T*>(owner)->*member = std::move(read);
                                      return true;
                                  },
                                  [member](const void* owner) {
                                      return FieldCodec<V>::write(static_cast<const T*>(owner)->*member);
                                  }});
        return *this;
    }

    TypeInfo* m_info;  // null when the registration was refused
};

template <class T>
TypeBuilder<T> registerComponent() {
    static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>,
                  "scene components are default constructible components");
    TypeInfo info{T::kTypeName, TypeKind::Component, typeid(T), {}, {}, {}, {}};
    info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.ownerOf = [](Component& c) -> void* { return static_cast<T*>(&c); };
    return TypeBuilder<T>(TypeRegistry::add(std::move(info)));
}

template <class T>
TypeBuilder<T> registerStruct(std::string name) {
    return TypeBuilder<T>(TypeRegistry::add({std::move(name), TypeKind::Struct, typeid(T), {}, {}, {}, {}}));
}

// Loads a data asset of a registered type from its file; null with `error` (one problem a line).
std::shared_ptr<const void> loadDataAsset(std::type_index type, const ResourceFile& file, std::string& error);

// A data-asset type: loaded from `.asset` files ({"type": NAME, "fields": {...}}) through
// Resources::load<T>(path).
template <class T>
TypeBuilder<T> registerDataAsset(std::string name) {
    TypeInfo info{std::move(name), TypeKind::DataAsset, typeid(T), {}, {}, {}, {}};
    info.createData = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    TypeInfo* added = TypeRegistry::add(std::move(info));
    if (added) {
        Resources::registerLoader<T>(
            [](const ResourceFile& file, std::string& error) {
                return std::static_pointer_cast<const T>(loadDataAsset(typeid(T), file, error));
            },
            {".asset"});
    }
    return TypeBuilder<T>(added);
}

// Returns true so it can initialise a static: `static const bool kPhases = registerEnum<Phase>({...});`
template <class E>
bool registerEnum(std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info{typeid(E), {}};
    for (const auto& [name, value] : values) info.values.emplace_back(name, static_cast<int64_t>(value));
    TypeRegistry::addEnum(std::move(info));
    return true;
}

}  // namespace engine
