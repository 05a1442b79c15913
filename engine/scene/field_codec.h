/*
 * Converts C++ field values to and from JSON through one template, FieldCodec, picked at compile
 * time by the field's type. A read reports trouble through the FieldReader and returns false; of
 * the codecs with bodies here, just the one for registered structs may leave its target partly
 * changed by then. Codecs build on one another: a vector reads its items through their own codec,
 * and a shared pointer goes through Asset. The plain conversions are ordinary functions, so they
 * are not compiled again for each type.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/tracked.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vector.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_event.h"
#include "engine/scene/type_info.h"

namespace engine {

// How one C++ type is read from a scene file and written out. Enums by name and registered
// structs take the primary template; the other kinds are specialized below.
template <class T, class Enable = void>
struct FieldCodec {
    // An enum is stored by name, so renumbering its values does not change what existing files
    // mean, while renaming one does. A struct is filled in place, so members the file leaves out
    // keep the value they had. Either kind must be registered or the read fails.
    static bool read(const JsonValue& value, T& out, FieldReader& reader) {
        if constexpr (std::is_enum_v<T>) {
            const EnumInfo* info = TypeRegistry::findEnum(typeid(T));
            if (!info) return reader.fail(value, "its enum type is not registered");
            if (!value.isString())
                return reader.fail(value, std::string("expected a name, got ") + value.describeType());
            auto found = info->valueOf(value.text);
            if (!found)
                return reader.fail(value,
                                   "unknown name \"" + value.text + "\" (one of " + info->names() + ")");
            out = static_cast<T>(*found);
            return true;
        } else {
            const TypeInfo* info = TypeRegistry::find(typeid(T));
            if (!info) return reader.fail(value, "its struct type is not registered");
            return readStruct(*info, &out, value, reader);
        }
    }
    static JsonValue write(const T& in) {
        if constexpr (std::is_enum_v<T>) {
            const EnumInfo* info = TypeRegistry::findEnum(typeid(T));
            const std::string* name = info ? info->nameOf(static_cast<int64_t>(in)) : nullptr;
            // A value without a registered name is written as its number.
            return name ? JsonValue::fromString(*name) : JsonValue::fromInteger(static_cast<int64_t>(in));
        } else {
            return writeStruct(TypeRegistry::find(typeid(T)), &in);
        }
    }
};

// Declared after the primary template that calls them. This works because the calls depend on T,
// so the names are looked up by their arguments when the template is instantiated.
bool readStruct(const TypeInfo& type, void* owner, const JsonValue& value, FieldReader& reader);
JsonValue writeStruct(const TypeInfo* type, const void* owner);

// Plain values: non-template readers in field_codec.cpp.
bool readBool(const JsonValue& value, bool& out, FieldReader& reader);
// Gives a double within the inclusive bounds; the caller casts it to its own type.
bool readInteger(const JsonValue& value, double low, double high, double& out, FieldReader& reader);
bool readNumber(const JsonValue& value, double& out, FieldReader& reader);
// A number a float can hold: beyond its range it would become infinity.
bool readFloat(const JsonValue& value, double& out, FieldReader& reader);
bool readString(const JsonValue& value, std::string& out, FieldReader& reader);
// Reads exactly count numbers, at most 4, into consecutive floats starting at out, and writes none
// of them on failure.
bool readFloats(const JsonValue& value, float* out, int count, FieldReader& reader);
bool readColor(const JsonValue& value, Color& out, FieldReader& reader);
JsonValue writeFloats(const float* in, int count);
// Empty path or null is an empty reference.
bool readObjectReference(const JsonValue& value, SceneObject*& out, FieldReader& reader);
// A null object gives a default JsonValue.
JsonValue writeObjectPath(const SceneObject* object);

template <>
struct FieldCodec<bool> {
    static bool read(const JsonValue& v, bool& out, FieldReader& r) { return readBool(v, out, r); }
    static JsonValue write(bool in) { return JsonValue::fromBool(in); }
};

// bool counts as integral in C++, so it is excluded here and keeps its own codec above.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // A double holds whole numbers exactly up to 2^53, which covers 32-bit types but not 64-bit
    // ones.
    static_assert(sizeof(T) <= 4, "file numbers are doubles, which cannot hold every 64-bit integer");
    static bool read(const JsonValue& v, T& out, FieldReader& r) {
        double number;
        // The type's own limits are checked before the cast. For uint8_t, 255 passes and 256 is
        // refused, where a bare cast would wrap it to 0.
        if (!readInteger(v, static_cast<double>(std::numeric_limits<T>::min()),
                         static_cast<double>(std::numeric_limits<T>::max()), number, r))
            return false;
        out = static_cast<T>(number);
        return true;
    }
    static JsonValue write(T in) { return JsonValue::fromInteger(in); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool read(const JsonValue& v, T& out, FieldReader& r) {
        double number;
        // Just float gets the range check: 1e39 is refused for a float field and kept for a double
        // one.
        if (!(std::is_same_v<T, float> ? readFloat(v, number, r) : readNumber(v, number, r))) return false;
        out = static_cast<T>(number);
        return true;
    }
    static JsonValue write(T in) { return JsonValue::fromNumber(in); }
};

template <>
struct FieldCodec<std::string> {
    static bool read(const JsonValue& v, std::string& out, FieldReader& r) { return readString(v, out, r); }
    static JsonValue write(const std::string& in) { return JsonValue::fromString(in); }
};

// Passing &out.x relies on x and y being adjacent floats in that order, and so do the Vec3 and
// Color codecs for their members. A member placed between them would break reading and writing
// alike.
template <>
struct FieldCodec<Vec2> {
    static bool read(const JsonValue& v, Vec2& out, FieldReader& r) { return readFloats(v, &out.x, 2, r); }
    static JsonValue write(Vec2 in) { return writeFloats(&in.x, 2); }
};

template <>
struct FieldCodec<Vec3> {
    static bool read(const JsonValue& v, Vec3& out, FieldReader& r) { return readFloats(v, &out.x, 3, r); }
    static JsonValue write(Vec3 in) { return writeFloats(&in.x, 3); }
};

// Rotations are written as Euler degrees.
template <>
struct FieldCodec<Quat> {
    static bool read(const JsonValue& v, Quat& out, FieldReader& r) {
        // Read into a local so that a bad list leaves the old rotation in place.
        Vec3 degrees;
        if (!readFloats(v, &degrees.x, 3, r)) return false;
        out = Quat::euler(degrees);
        return true;
    }
    static JsonValue write(const Quat& in) { return FieldCodec<Vec3>::write(in.eulerAngles()); }
};

template <>
struct FieldCodec<Color> {
    static bool read(const JsonValue& v, Color& out, FieldReader& r) { return readColor(v, out, r); }
    // Writes four numbers with alpha last, even if the colour was read from a hex string or a list
    // of three.
    static JsonValue write(const Color& in) { return writeFloats(&in.r, 4); }
};

// Replaces the whole list or nothing. Items are read into a new vector and reading continues past
// a bad one, so one pass reports the faults of the others too; out is assigned just when they all
// succeed. An empty list is valid and clears the field.
template <class T>
struct FieldCodec<std::vector<T>> {
    static bool read(const JsonValue& v, std::vector<T>& out, FieldReader& r) {
        if (!v.isArray()) return r.fail(v, std::string("expected a list, got ") + v.describeType());
        std::vector<T> items(v.items.size());
        bool ok = true;
        for (size_t i = 0; i < v.items.size(); ++i) {
            // Each item starts from its default value, not from the old list's item at that index.
            // Reading into a local also lets std::vector<bool> work, since its elements cannot be
            // bound to a bool&.
            T item{};
            if (FieldCodec<T>::read(v.items[i], item, r))
                items[i] = std::move(item);
            else
                ok = false;
        }
        if (ok) out = std::move(items);
        return ok;
    }
    static JsonValue write(const std::vector<T>& in) {
        JsonValue out = JsonValue::makeArray();
        out.items.reserve(in.size());
        for (const T& item : in) out.items.push_back(FieldCodec<T>::write(item));
        return out;
    }
};

// A reference to an object, or to the component of type T on the object the path names.
template <class T>
struct FieldCodec<Weak<T>> {
    static_assert(std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>,
                  "references are to scene objects or components");
    static bool read(const JsonValue& v, Weak<T>& out, FieldReader& r) {
        SceneObject* object = nullptr;
        if (!readObjectReference(v, object, r)) return false;
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = object;
        } else {
            // An empty reference skips the lookup and clears the field. A path that names an
            // object without the component is an error, so a wrong target is reported on load and
            // the old reference stays.
            T* component = object ? object->getComponent<T>() : nullptr;
            if (object && !component) return r.fail(v, "object \"" + v.text + "\" has no " + componentName());
            out = component;
        }
        return true;
    }
    static JsonValue write(const Weak<T>& in) {
        // A component is written as the path of its object. T already tells which component is
        // meant, so the file does not name it.
        if constexpr (std::is_same_v<T, SceneObject>)
            return writeObjectPath(in.get());
        else
            return writeObjectPath(in ? &in->object() : nullptr);
    }

  private:
    static std::string componentName() {
        // Uses the type's kTypeName if it has one and otherwise falls back to general words, so
        // types without that member still compile.
        if constexpr (requires { T::kTypeName; })
            return T::kTypeName;
        else
            return "component of that type";
    }
};

template <class T>
struct FieldCodec<Asset<T>> {
    static bool read(const JsonValue& v, Asset<T>& out, FieldReader& r) {
        // Null and the empty string both clear the field and count as success, so no load is tried
        // for them.
        if (v.isNull() || (v.isString() && v.text.empty())) {
            out = {};
            return true;
        }
        if (!v.isString()) return r.fail(v, std::string("expected a resource path, got ") + v.describeType());
        std::string error;
        // Uses tryLoad rather than load, so the loader's error is reported against this JSON value
        // and not logged separately.
        auto loaded = Resources::tryLoad<T>(v.text, error);
        if (!loaded) return r.fail(v, error);
        // The path is kept as the file spells it, so write gives back the same text: "shop" stays
        // "shop" even if shop.asset was loaded.
        out = {v.text, std::move(loaded)};
        return true;
    }
    static JsonValue write(const Asset<T>& in) {
        return in.path.empty() ? JsonValue{} : JsonValue::fromString(in.path);
    }
};

// Without this specialization SceneEvent would fall to the primary template and be looked up as a
// registered struct.
template <>
struct FieldCodec<SceneEvent> {
    static bool read(const JsonValue& value, SceneEvent& out, FieldReader& reader);
    static JsonValue write(const SceneEvent& in);
};

// A shared resource held directly, written as the resource path it was loaded by.
template <class T>
struct FieldCodec<std::shared_ptr<const T>> {
    static bool read(const JsonValue& v, std::shared_ptr<const T>& out, FieldReader& r) {
        Asset<T> asset;
        if (!FieldCodec<Asset<T>>::read(v, asset, r)) return false;
        // The path is dropped here, which is why write has to ask Resources for it.
        out = std::move(asset.value);
        return true;
    }
    static JsonValue write(const std::shared_ptr<const T>& in) {
        // Works while the resource is in the cache. After clearCache or setRoots the pointer stays
        // valid but pathOf finds nothing, and a default JsonValue is written in place of the path.
        std::string path = Resources::pathOf(in.get());
        return path.empty() ? JsonValue{} : JsonValue::fromString(std::move(path));
    }
};

}  // namespace engine
