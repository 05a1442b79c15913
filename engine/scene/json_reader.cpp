/*
 * Turns JSON text into a tree of JsonValue in one forward pass, and builds the same values from
 * code. parseValue picks a parser by the next character, and parseObject and parseArray call it
 * again for what they contain. Each parser starts on the first character of its piece and stops
 * just past the last; the callers skip the space between pieces. The parsers share the position
 * and line count, and report failure by returning false, which every caller passes up at once, so
 * a half-built tree never gets out.
 */
#include "engine/scene/json_reader.h"

#include <cmath>
#include <cstdlib>

namespace engine {

// Searches in file order and gives nullptr for values that aren't objects, since their members are
// empty. The pointer refers into members, so it must not be kept while members are added.
const JsonValue* JsonValue::find(std::string_view key) const {
    for (const auto& [name, value] : members)
        if (name == key) return &value;
    return nullptr;
}

const char* JsonValue::describeType() const {
    switch (type) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "a boolean";
        case Type::Number:
            return "a number";
        case Type::String:
            return "a string";
        case Type::Array:
            return "a list";
        case Type::Object:
            return "an object";
    }
    return "a value";
}

JsonValue JsonValue::fromBool(bool value) {
    JsonValue v;
    v.type = Type::Bool;
    v.boolean = value;
    return v;
}

JsonValue JsonValue::fromNumber(double value) {
    JsonValue v;
    v.type = Type::Number;
    v.number = value;
    return v;
}

JsonValue JsonValue::fromInteger(int64_t value) {
    // The value is held as a double, so integers beyond 2^53 in size may be rounded.
    JsonValue v = fromNumber(static_cast<double>(value));
    v.integral = true;
    return v;
}

JsonValue JsonValue::fromString(std::string value) {
    JsonValue v;
    v.type = Type::String;
    v.text = std::move(value);
    return v;
}

JsonValue JsonValue::makeArray(std::vector<JsonValue> items) {
    JsonValue v;
    v.type = Type::Array;
    v.items = std::move(items);
    return v;
}

JsonValue JsonValue::makeArray() {
    return makeArray(std::vector<JsonValue>());
}

JsonValue JsonValue::makeObject() {
    return makeObject(std::vector<JsonMember>());
}

JsonValue JsonValue::makeObject(std::vector<JsonMember> members) {
    JsonValue v;
    v.type = Type::Object;
    v.members = std::move(members);
    return v;
}

namespace {

constexpr int kMaxDepth = 200;  // deeper nesting is surely broken, and would exhaust the stack

// The length of the well-formed UTF-8 sequence `text` starts with, or 0: names and texts with
// stray bytes would draw as garbage and break paths that compare them.
size_t utf8SequenceLength(std::string_view text) {
    // The text must not be empty, as byte 0 is read at once. The cast matters where char is
    // signed: 0xE2 would be negative there and fail every comparison below.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    // Continuation bytes (0x80 to 0xBF) can't lead and get 0. So does ASCII, which the caller has
    // to handle before it asks.
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, and leads above 0xF4 lie past
    // U+10FFFF. The size test has to come before the loop, which reads up to length bytes.
    if (length == 0 || lead > 0xF4 || lead == 0xC0 || lead == 0xC1 || text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) ||
        (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90))
        return 0;
    return length;
}

class Parser {
  public:
    // Both the text and the file name are kept by reference, so they must outlive the parser.
    Parser(std::string_view text, const std::string& file) : m_text(text), m_file(file) {}

    std::optional<JsonValue> parseDocument(std::string& error) {
        JsonValue value;
        bool ok = skipSpace() && parseValue(value, 0) && skipSpace();
        // One value makes up the whole document: "1 2" parses the 1 and then fails here.
        if (ok && m_pos < m_text.size()) ok = fail("expected the end of the file");
        if (!ok) {
            error = m_error;
            return std::nullopt;
        }
        return value;
    }

  private:
    bool fail(const std::string& what) {
        // The first message wins, and it takes the line from m_line, so a caller that wants an
        // earlier line must set m_line before it calls.
        if (m_error.empty()) m_error = m_file + ":" + std::to_string(m_line) + ": " + what;
        return false;
    }
    // Gives '\0' at the end, so callers can compare without a bounds check. A zero byte in the
    // text looks the same, which is why loops that run to the end ask atEnd instead.
    char peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Must not be called at the end of the text. Newlines have to be passed through here, or lines
    // and columns in later messages would be off.
    void advance() {
        if (m_text[m_pos] == '\n') {
            ++m_line;
            m_lineStart = m_pos + 1;
        }
        ++m_pos;
    }

    // Fails only for a block comment that isn't closed. Any other character, even a lone slash, is
    // left for the caller to judge.
    bool skipSpace() {
        while (!atEnd()) {
            char c = peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                advance();
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
                while (!atEnd() && peek() != '\n') advance();
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
                int startLine = m_line;
                advance();
                advance();
                while (!atEnd() && !(peek() == '*' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/'))
                    advance();
                if (atEnd()) {
                    // The search has run to the end of the text; going back to the first line
                    // makes the message point at the comment that was left open.
                    m_line = startLine;
                    return fail("expected */ to close the comment");
                }
                advance();
                advance();
            } else {
                break;
            }
        }
        return true;
    }

    void mark(JsonValue& value) const {
        value.line = m_line;
        // Columns count bytes from 1: position 12 on a line that starts at 10 is column 3.
        value.column = static_cast<int>(m_pos - m_lineStart) + 1;
    }

    // Expects a freshly made value: null leaves the type as it is, and false leaves the boolean as
    // it is, both relying on the defaults.
    bool parseValue(JsonValue& value, int depth) {
        // The outermost value has depth 0, so a value inside 200 containers passes and one inside
        // 201 fails.
        if (depth > kMaxDepth) return fail("expected at most 200 levels of nesting");
        mark(value);
        char c = peek();
        if (c == '{') return parseObject(value, depth);
        if (c == '[') return parseArray(value, depth);
        if (c == '"') {
            value.type = JsonValue::Type::String;
            return parseString(value.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) return parseNumber(value);
        if (matchWord("true")) {
            value.type = JsonValue::Type::Bool;
            value.boolean = true;
            return true;
        }
        if (matchWord("false")) {
            value.type = JsonValue::Type::Bool;
            return true;
        }
        if (matchWord("null")) return true;
        return fail(atEnd() ? "expected a value, found the end of the file" : "expected a value");
    }

    bool matchWord(std::string_view word) {
        // substr stops at the end of the text, so a cut-off word just doesn't match. Only the
        // start is compared: "trueish" matches "true", and the caller then fails on the "i".
        if (m_text.substr(m_pos, word.size()) != word) return false;
        m_pos += word.size();
        return true;
    }

    bool parseObject(JsonValue& value, int depth) {
        value.type = JsonValue::Type::Object;
        advance();
        if (!skipSpace()) return false;
        if (peek() == '}') {
            advance();
            return true;
        }
        while (true) {
            // This also rejects a trailing comma: after the comma in {"a": 1,} the loop comes back
            // here and finds the brace.
            if (peek() != '"') return fail("expected a quoted key");
            int keyLine = m_line;
            std::string key;
            if (!parseString(key) || !skipSpace()) return false;
            if (peek() != ':') return fail("expected : after the key \"" + key + "\"");
            advance();
            if (value.find(key)) {
                m_line = keyLine;
                return fail("expected each key once in an object; \"" + key + "\" repeats");
            }
            JsonValue member;
            if (!skipSpace() || !parseValue(member, depth + 1) || !skipSpace()) return false;
            // The key is moved away here, so it can't be used after this line.
            value.members.push_back(JsonMember{std::move(key), std::move(member)});
            if (peek() == ',') {
                advance();
                if (!skipSpace()) return false;
                continue;
            }
            if (peek() == '}') {
                advance();
                return true;
            }
            return fail("expected , or } in the object");
        }
    }

    bool parseArray(JsonValue& value, int depth) {
        value.type = JsonValue::Type::Array;
        advance();
        if (!skipSpace()) return false;
        if (peek() == ']') {
            advance();
            return true;
        }
        while (true) {
            JsonValue item;
            // An item is required after each comma, so [1,] fails in parseValue on the closing
            // bracket.
            if (!parseValue(item, depth + 1) || !skipSpace()) return false;
            value.items.push_back(std::move(item));
            if (peek() == ',') {
                advance();
                if (!skipSpace()) return false;
                continue;
            }
            if (peek() == ']') {
                advance();
                return true;
            }
            return fail("expected , or ] in the list");
        }
    }

    bool parseHex4(uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            char c = peek();
            int digit = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
            if (digit < 0) return fail("expected four hex digits after \\u");
            // Each digit shifts the earlier ones up by four bits: 00e9 gives 0, 0, 14 and then 14
            // * 16 + 9 = 233.
            out = out * 16 + static_cast<uint32_t>(digit);
            advance();
        }
        return true;
    }

    // Expects a code point up to U+10FFFF that isn't a surrogate, which parseString ensures. For
    // U+00E9 the upper bits give 0xC0 | 3 = 0xC3 and the low six give 0x80 | 0x29 = 0xA9.
    static void appendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Appends the decoded text to out, so callers pass an empty string.
    bool parseString(std::string& out) {
        advance();  // opening quote
        while (true) {
            if (atEnd()) return fail("expected \" to close the string");
            char c = peek();
            if (c == '"') {
                advance();
                return true;
            }
            // Stopping before the newline is counted keeps the message on the line where the quote
            // is missing.
            if (c == '\n') return fail("expected \" to close the string before the line ends");
            if (static_cast<unsigned char>(c) >= 0x80) {
                size_t length = utf8SequenceLength(m_text.substr(m_pos));
                if (length == 0) return fail("expected UTF-8 text in the string");
                out.append(m_text.substr(m_pos, length));
                // The position can move directly, because a multi-byte sequence holds no newline
                // to count.
                m_pos += length;
                continue;
            }
            if (c != '\\') {
                out += c;
                advance();
                continue;
            }
            advance();
            if (atEnd()) return fail("expected an escape after \\, found the end of the file");
            char e = peek();
            advance();
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t cp;
                    if (!parseHex4(cp)) return false;
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        uint32_t low;
                        if (peek() != '\\' || m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != 'u')
                            return fail("expected a low surrogate \\u after a high one");
                        advance();
                        advance();
                        if (!parseHex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF)
                            return fail("expected a low surrogate \\u after a high one");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return fail("expected a high surrogate before a low one");
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    return fail("expected a valid escape after \\");
            }
        }
    }

    // Checks the JSON grammar by hand, since strtod alone would also take forms such as "0x10" or
    // "inf". After a leading 0 no more digits are read, so "012" stops at the 1 and the caller
    // fails there.
    bool parseNumber(JsonValue& value) {
        size_t start = m_pos;
        // Tells how the number is written, not what it is worth: 1.0 and 1e3 are whole but don't
        // count as integral.
        bool integral = true;
        if (peek() == '-') advance();
        if (peek() == '0') {
            advance();
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9') advance();
        } else {
            return fail("expected a digit");
        }
        if (peek() == '.') {
            integral = false;
            advance();
            if (!(peek() >= '0' && peek() <= '9')) return fail("expected a digit after the decimal point");
            while (peek() >= '0' && peek() <= '9') advance();
        }
        if (peek() == 'e' || peek() == 'E') {
            integral = false;
            advance();
            if (peek() == '+' || peek() == '-') advance();
            if (!(peek() >= '0' && peek() <= '9')) return fail("expected a digit in the exponent");
            while (peek() >= '0' && peek() <= '9') advance();
        }
        // strtod needs a terminated string, which a view into the text doesn't offer.
        std::string digits(m_text.substr(start, m_pos - start));
        value.type = JsonValue::Type::Number;
        value.number = std::strtod(digits.c_str(), nullptr);
        value.integral = integral;
        // A number too large for a double, such as 1e999, comes back as infinity and is refused.
        if (!std::isfinite(value.number)) return fail("expected a number in range");
        return true;
    }

    std::string_view m_text;
    const std::string& m_file;
    size_t m_pos = 0;
    size_t m_lineStart = 0;
    int m_line = 1;
    std::string m_error;
};

}  // namespace

std::optional<JsonValue> parseJson(std::string_view text, const std::string& file, std::string& error) {
    // The parser lives only for this call, and error is left untouched on success.
    return Parser(text, file).parseDocument(error);
}

}  // namespace engine
