/*
 * Holds the non-template half of the field codecs: readers that check a JSON value's kind and
 * range before converting it, and the matching writers. Trouble is reported through the
 * FieldReader together with the JSON value at fault, and the reader function then returns false.
 * readStruct and writeStruct walk a registered type's fields and call their read and write
 * functions, which can lead back here for nested structs.
 */
#include "engine/scene/field_codec.h"

namespace engine {
namespace {

std::string got(const JsonValue& value) {
    return std::string(", got ") + value.describeType();
}

// Returns -1 for a character that is no hex digit, which readHexColor tests before it combines the
// pair.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool readHexColor(const JsonValue& value, Color& out, FieldReader& reader) {
    const std::string& s = value.text;
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        return reader.fail(value, "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"");
    float channels[4] = {1, 1, 1, 1};
    // Runs three times for 7 characters and four times for 9, so alpha stays 1 when it is not
    // given. "#FF8000" gives 1, 128 / 255 (about 0.502), 0 and alpha 1.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int high = hexDigit(s[1 + i * 2]), low = hexDigit(s[2 + i * 2]);
        if (high < 0 || low < 0) return reader.fail(value, "expected hex digits in the colour \"" + s + "\"");
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

// Fills the owner in place. Fields the object does not mention keep their value, and fields read
// before or after a bad one stay changed although the result is false. The loop goes on after a
// failure so that one pass reports the other bad fields too.
bool readStruct(const TypeInfo& type, void* owner, const JsonValue& value, FieldReader& reader) {
    if (!value.isObject())
        return reader.fail(value, "expected an object of " + type.name + " fields" + got(value));
    bool ok = true;
    for (const auto& [name, member] : value.members) {
        const FieldInfo* field = type.findField(name);
        if (!field)
            ok = reader.fail(member, "unknown field \"" + name + "\" in " + type.name);
        else if (!field->read(owner, member, reader))
            ok = false;
    }
    return ok;
}

JsonValue writeStruct(const TypeInfo* type, const void* owner) {
    JsonValue out = JsonValue::makeObject();
    // An unregistered type arrives as null and gives an empty object.
    if (type)
        for (const FieldInfo& f : type->fields) out.members.push_back({f.name, f.write(owner)});
    return out;
}

bool readBool(const JsonValue& value, bool& out, FieldReader& reader) {
    if (!value.isBool()) return reader.fail(value, "expected true or false" + got(value));
    out = value.boolean;
    return true;
}

// Both bounds are inclusive. They and the result are doubles, so one function serves the different
// integer widths and the caller casts after the check.
bool readInteger(const JsonValue& value, double low, double high, double& out, FieldReader& reader) {
    if (!value.isNumber() || !value.integral)
        return reader.fail(value, "expected a whole number" + got(value));
    if (value.number < low || value.number > high)
        return reader.fail(value, "expected a whole number from " +
                                      std::to_string(static_cast<long long>(low)) + " to " +
                                      std::to_string(static_cast<long long>(high)));
    out = value.number;
    return true;
}

bool readNumber(const JsonValue& value, double& out, FieldReader& reader) {
    if (!value.isNumber()) return reader.fail(value, "expected a number" + got(value));
    out = value.number;
    return true;
}

bool readFloat(const JsonValue& value, double& out, FieldReader& reader) {
    if (!readNumber(value, out, reader)) return false;
    // Checked while still a double, because narrowing first would lose the value. By then out has
    // been written, so callers must go by the result and not by out.
    if (std::fabs(out) > std::numeric_limits<float>::max())
        return reader.fail(value, "expected a number from -3.4e38 to 3.4e38");
    return true;
}

bool readString(const JsonValue& value, std::string& out, FieldReader& reader) {
    if (!value.isString()) return reader.fail(value, "expected a string" + got(value));
    out = value.text;
    return true;
}

bool readFloats(const JsonValue& value, float* out, int count, FieldReader& reader) {
    std::string expected = "expected a list of " + std::to_string(count) + " numbers";
    if (!value.isArray() || value.items.size() != static_cast<size_t>(count))
        return reader.fail(value, expected + (value.isArray() ? "" : got(value)));
    // Room for four, so count must not exceed 4; the codecs ask for 2 or 3.
    double numbers[4];
    for (int i = 0; i < count; ++i) {
        const JsonValue& item = value.items[static_cast<size_t>(i)];
        // Tested ahead of readFloat so that the message tells how long the list should be, not
        // just that a number was expected.
        if (!item.isNumber()) return reader.fail(item, expected + got(item));
        if (!readFloat(item, numbers[i], reader)) return false;
    }
    // Copied once the whole list has passed, so a bad third number does not leave the first two
    // changed.
    for (int i = 0; i < count; ++i) out[i] = static_cast<float>(numbers[i]);
    return true;
}

bool readColor(const JsonValue& value, Color& out, FieldReader& reader) {
    if (value.isString()) return readHexColor(value, out, reader);
    const char* expected = "expected a colour as [r, g, b], [r, g, b, a] (0 to 1) or \"#RRGGBB\"";
    if (!value.isArray() || (value.items.size() != 3 && value.items.size() != 4))
        return reader.fail(value, expected);
    // Alpha starts at 1 and keeps that value when the list has three items.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.items.size(); ++i) {
        const JsonValue& item = value.items[i];
        if (!item.isNumber() || item.number < 0 || item.number > 1) return reader.fail(item, expected);
        channels[i] = static_cast<float>(item.number);
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool readObjectReference(const JsonValue& value, SceneObject*& out, FieldReader& reader) {
    // Cleared first, so a failed lookup cannot leave an earlier object in out.
    out = nullptr;
    // Comes before the scope check, so an empty reference is accepted even where references to
    // objects are not allowed, as in a data asset.
    if (value.isNull() || (value.isString() && value.text.empty())) return true;
    if (!value.isString()) return reader.fail(value, "expected an object path" + got(value));
    if (!reader.scope().allowsReferences())
        return reader.fail(value, "references to objects are only possible in scenes and prefabs");
    out = reader.scope().find(value.text);
    if (!out) return reader.fail(value, "no object at \"" + value.text + "\"");
    return true;
}

JsonValue writeFloats(const float* in, int count) {
    JsonValue out = JsonValue::makeArray();
    for (int i = 0; i < count; ++i) out.items.push_back(JsonValue::fromNumber(in[i]));
    return out;
}

JsonValue writeObjectPath(const SceneObject* object) {
    return object ? JsonValue::fromString(object->path()) : JsonValue{};
}

}  // namespace engine
