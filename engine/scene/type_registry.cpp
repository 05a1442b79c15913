/*
 * Holds the process-wide tables of registered types, enums and component checks, and uses them to
 * carry field values between JSON and live objects. Registration fills the tables through add,
 * addEnum and addCheck, and the find functions hand out pointers into them. Loading runs through
 * readFields, which passes each JSON member to the read function of the field with that name.
 * describeFields and fieldEquals go the other way, through the field's write function and then
 * toJson. All of it shares the one Registry, and nothing here locks it.
 */
#include "engine/scene/type_registry.h"

#include <cmath>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/log.h"

namespace engine {
namespace {

// Entries are added but not removed, so pointers from the find functions stay good. byName and
// byType point into types, and std::less<> lets a string_view be looked up without building a
// string.
struct Registry {
    std::deque<TypeInfo> types;  // stable addresses for the builders
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
    std::map<std::type_index, EnumInfo> enums;
    std::map<std::type_index, std::function<std::string(const Component&)>> checks;
};

// Built on the first call, so static registration objects can use it whatever order their source
// files are initialised in.
Registry& registry() {
    static Registry r;
    return r;
}

nlohmann::json toJson(const JsonValue& v) {
    switch (v.type) {
        case JsonValue::Type::Null:
            return nullptr;
        case JsonValue::Type::Bool:
            return v.boolean;
        case JsonValue::Type::Number:
            // Whole numbers stay integers in the output: 3 is written as 3, not 3.0.
            if (v.integral) return static_cast<int64_t>(v.number);
            return v.number;
        case JsonValue::Type::String:
            return v.text;
        case JsonValue::Type::Array: {
            nlohmann::json out = nlohmann::json::array();
            for (const JsonValue& item : v.items) out.push_back(toJson(item));
            return out;
        }
        case JsonValue::Type::Object: {
            nlohmann::json out = nlohmann::json::object();
            for (const auto& [key, member] : v.members) out[key] = toJson(member);
            return out;
        }
    }
    return nullptr;
}

// Compares arrays and objects element by element so that the number tolerance also reaches nested
// values, such as the axes of a vector.
bool jsonEquals(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) {
        double x = a.get<double>(), y = b.get<double>();
        // The tolerance grows with a but has a floor: around 1000 a difference of 0.1 passes,
        // around 0 only 0.0001. It absorbs the rounding of a float field compared with a decimal
        // from a file.
        return std::abs(x - y) <= 1e-4 * std::max(1.0, std::abs(x));
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!jsonEquals(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        // With equal sizes, finding each key of a in b is enough to prove that the key sets match.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !jsonEquals(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

}  // namespace

const OperationInfo* TypeInfo::findOperation(std::string_view operationName) const {
    for (const OperationInfo& op : operations)
        if (op.name == operationName) return &op;
    return nullptr;
}

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const std::string* EnumInfo::nameOf(int64_t value) const {
    for (const auto& [name, v] : values)
        if (v == value) return &name;
    return nullptr;
}

std::optional<int64_t> EnumInfo::valueOf(std::string_view name) const {
    for (const auto& [n, v] : values)
        if (n == name) return v;
    return std::nullopt;
}

std::string EnumInfo::names() const {
    std::string out;
    for (const auto& [name, v] : values) out += (out.empty() ? "" : ", ") + name;
    return out;
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) {
    auto& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) {
    auto& r = registry();
    auto it = r.enums.find(type);
    return it == r.enums.end() ? nullptr : &it->second;
}

// Refused if either the name or the C++ type is taken. The null result makes TypeBuilder skip the
// rest of its chain, so a refused registration cannot add fields to the first one.
TypeInfo* TypeRegistry::add(TypeInfo info) {
    auto& r = registry();
    if (r.byName.count(info.name) || r.byType.count(info.type)) {
        log::error("Type \"", info.name, "\" is registered twice; the first registration stays");
        return nullptr;
    }
    // A deque keeps its elements in place as it grows at the end; a vector would move them and
    // leave the maps and builders with dangling pointers. From here on read stored, as info has
    // been moved from.
    TypeInfo& stored = r.types.emplace_back(std::move(info));
    r.byName.emplace(stored.name, &stored);
    r.byType.emplace(stored.type, &stored);
    return &stored;
}

void TypeRegistry::addCheck(std::type_index type, std::function<std::string(const Component&)> check) {
    // Unlike types and enums, a second check for the same type replaces the first.
    registry().checks[type] = std::move(check);
}

std::string TypeRegistry::checkComponent(const Component& component) {
    auto& checks = registry().checks;
    // Matches the exact type only, so a check registered for a base class is not run for a class
    // derived from it.
    auto it = checks.find(typeid(component));
    return it == checks.end() ? std::string() : it->second(component);
}

std::string FieldLimit::describe() const {
    // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
    auto number = [](double value) {
        std::ostringstream out;
        out << value;
        return out.str();
    };
    if (std::isinf(high))
        return (lowExcluded ? "expected a number above " : "expected a number of at least ") + number(low);
    return "expected a number from " + number(low) + " to " + number(high);
}

void TypeRegistry::addEnum(EnumInfo info) {
    auto& r = registry();
    std::type_index type = info.type;
    if (!r.enums.emplace(type, std::move(info)).second)
        log::error("An enum type is registered twice; the first registration stays");
}

nlohmann::json TypeRegistry::describeFields(const Component& component) {
    const TypeInfo* type = find(component.typeName());
    if (!type || type->kind != TypeKind::Component) return nullptr;
    // The field functions cast this void pointer straight back to the registered type, so it must
    // come from ownerOf and not from the Component address, which may differ. The const_cast only
    // satisfies ownerOf's signature; write takes a const owner.
    const void* owner = type->ownerOf(const_cast<Component&>(component));
    nlohmann::json out = nlohmann::json::object();
    for (const FieldInfo& f : type->fields) out[f.name] = toJson(f.write(owner));
    return out;
}

std::optional<bool> TypeRegistry::fieldEquals(const Component& component, std::string_view field,
                                              const nlohmann::json& value) {
    const TypeInfo* type = find(component.typeName());
    // The kind is tested because ownerOf is set for components alone, and calling an empty
    // std::function throws.
    const FieldInfo* info = type && type->kind == TypeKind::Component ? type->findField(field) : nullptr;
    if (!info) return std::nullopt;
    return jsonEquals(toJson(info->write(type->ownerOf(const_cast<Component&>(component)))), value);
}

// Problems are collected rather than ending the read, so one pass can report several. Fields the
// JSON does not mention keep the value they had.
void TypeRegistry::readFields(const TypeInfo& type, void* owner, const JsonValue& fields,
                              const std::string& file, const std::string& objectPath,
                              const ReferenceScope& scope, std::vector<std::string>& errors) {
    if (!fields.isObject()) {
        errors.push_back(contentError(
            file, fields.line, objectPath,
            std::string("fields of ") + type.name + ": expected an object, got " + fields.describeType()));
        return;
    }
    for (const auto& [name, value] : fields.members) {
        const FieldInfo* field = type.findField(name);
        if (!field) {
            errors.push_back(
                contentError(file, value.line, objectPath, "unknown field \"" + name + "\" on " + type.name));
            continue;
        }
        FieldReader reader(file, objectPath, "\"" + name + "\" on " + type.name, scope, errors);
        // The result is ignored on purpose: the reader was given the errors list, and a field that
        // fails to read leaves its member unchanged, so the loop can go on.
        field->read(owner, value, reader);
    }
}

}  // namespace engine
