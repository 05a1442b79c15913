#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct JsonMember;

// A JSON value that remembers where it was written, so content errors can name the line.
struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };

    Type type = Type::Null;
    int line = 0;
    int column = 0;
    bool boolean = false;
    double number = 0;
    bool integral = false;  // written without fraction or exponent
    std::string text;
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;  // in file order

    bool isNull() const { return type == Type::Null; }
    bool isBool() const { return type == Type::Bool; }
    bool isNumber() const { return type == Type::Number; }
    bool isString() const { return type == Type::String; }
    bool isArray() const { return type == Type::Array; }
    bool isObject() const { return type == Type::Object; }
    const JsonValue* find(std::string_view key) const;
    // "a number", "an object"... for error messages.
    const char* describeType() const;

    // Values built in code, as fields are written out; they have no line.
    static JsonValue fromBool(bool value);
    static JsonValue fromNumber(double value);
    static JsonValue fromInteger(int64_t value);
    static JsonValue fromString(std::string value);
    // Empty ones have overloads of their own: a default argument would need JsonMember complete here.
    static JsonValue makeArray();
    static JsonValue makeArray(std::vector<JsonValue> items);
    static JsonValue makeObject();
    static JsonValue makeObject(std::vector<JsonMember> members);
};

// One key and its value; a struct rather than a std::pair so the value type may still be
// incomplete where JsonValue declares its members.
struct JsonMember {
    std::string first;
    JsonValue second;
};

// Parses JSON with // and /* */ comments. On failure returns nothing and sets `error` to
// "FILE:LINE: expected ...". Duplicate keys in one object are an error.
std::optional<JsonValue> parseJson(std::string_view text, const std::string& file, std::string& error);

}  // namespace engine
