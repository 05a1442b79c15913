#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/field_reader.h"

namespace engine {

class Component;

// One scene-set field: how to read it from a file into its owner, and write it out.
struct FieldInfo {
    std::string name;
    std::function<bool(void* owner, const JsonValue& value, FieldReader& reader)> read;
    std::function<JsonValue(const void* owner)> write;
};

// One operation a scene may bind to (a button's action, a tap): no argument or one plain value.
struct OperationInfo {
    enum class Argument { None, Bool, Int, Float, String };
    std::string name;
    Argument argument = Argument::None;
    std::function<void(void* owner, const JsonValue& argument)> call;
};

enum class TypeKind { Component, Struct, DataAsset };

// A registered type: components, plain structs used as field values, and data assets.
struct TypeInfo {
    std::string name;
    TypeKind kind;
    std::type_index type;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<void*(Component&)> ownerOf;  // the component as its own type, for member access
    std::function<std::shared_ptr<void>()> createData;

    const FieldInfo* findField(std::string_view fieldName) const;
    const OperationInfo* findOperation(std::string_view operationName) const;
};

struct EnumInfo {
    std::type_index type;
    std::vector<std::pair<std::string, int64_t>> values;

    const std::string* nameOf(int64_t value) const;
    std::optional<int64_t> valueOf(std::string_view name) const;
    std::string names() const;  // "Intro, Outro" for messages
};

// The process-wide registry, filled by static registration objects.
class TypeRegistry {
  public:
    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* find(std::type_index type);
    static const EnumInfo* findEnum(std::type_index type);

    // Every registered field of a component as JSON: references as paths from the scene root,
    // assets as resource paths, enums by name. Null when the type is not registered.
    static nlohmann::json describeFields(const Component& component);
    // Whether one field equals a JSON value (numbers compared with a small tolerance);
    // nothing when the component has no such field.
    static std::optional<bool> fieldEquals(const Component& component, std::string_view field,
                                           const nlohmann::json& value);

    // Reads an object of fields into `owner`, reporting unknown fields and bad values.
    static void readFields(const TypeInfo& type, void* owner, const JsonValue& fields,
                           const std::string& file, const std::string& objectPath,
                           const ReferenceScope& scope, std::vector<std::string>& errors);

    // The problem the type's whole-component check finds ("" when sound or unchecked).
    static std::string checkComponent(const Component& component);

    // Used by the registration helpers.
    static TypeInfo* add(TypeInfo info);
    static void addEnum(EnumInfo info);
    static void addCheck(std::type_index type, std::function<std::string(const Component&)> check);
};

}  // namespace engine
