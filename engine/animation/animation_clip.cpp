/*
 * Turns the JSON of an animation clip into an AnimationClip, refusing the whole clip at the first
 * thing that is wrong. loadAnimationClip reads and parses the file, then AnimationClip::fromJson
 * walks the document and leaves curves, keys and events to their own parse functions. One
 * ClipReader is passed down through them and writes the first failure, with file and line, into
 * the caller's error string. Checks that compare parts, such as repeated curves or events past the
 * end, come once those parts have been read.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string_view>

#include "engine/resources/resources.h"

namespace engine {
namespace {

// Each failure records "FILE:LINE: where: what" once and returns false.
class ClipReader {
  public:
    // Keeps references to both strings, so they must outlive the reader.
    ClipReader(const std::string& file, std::string& error) : m_file(file), m_error(error) {}

    bool fail(const JsonValue& at, const std::string& what) {
        // The first message wins, so a caller may report again in broader terms without hiding the
        // precise one. Returning false lets a check report and return in one statement.
        if (m_error.empty()) m_error = m_file + ":" + std::to_string(at.line) + ": " + what;
        return false;
    }

    bool onlyKnownFields(const JsonValue& object, std::initializer_list<std::string_view> known,
                         const std::string& where) {
        // Catches a misspelt optional field, which would otherwise be silently ignored, and places
        // the failure at the line of its value.
        for (const auto& [key, value] : object.members)
            if (std::find(known.begin(), known.end(), key) == known.end())
                return fail(value, where + "unknown field \"" + key + "\"");
        return true;
    }

    // A number a float can hold; beyond that range it would become infinity.
    bool readFloat(const JsonValue& value, const std::string& what, float& out) {
        if (!value.isNumber() || std::fabs(value.number) > std::numeric_limits<float>::max())
            return fail(value, what);
        out = static_cast<float>(value.number);
        return true;
    }

  private:
    const std::string& m_file;
    std::string& m_error;
};

// Accepts "" (the animated object itself) and "Arm/Hand"; refuses "/Arm", "Arm/" and "Arm//Hand",
// which would hold an empty name.
bool validPath(std::string_view path) {
    if (path.empty()) return true;
    if (path.front() == '/' || path.back() == '/') return false;
    return path.find("//") == std::string_view::npos;
}

// A key is [time, value] or [time, value, interpolation]; active keys may use true/false.
bool parseKey(const JsonValue& json, const AnimationCurve& curve, Interpolation defaultInterpolation,
              const std::string& where, Keyframe& key, ClipReader& reader) {
    // The curve's property must be set before its keys are read; the accepted values and the
    // message depend on it.
    bool isActive = curve.property == AnimatedProperty::Active;
    std::string expected =
        where + (isActive ? "expected [time, 0 or 1]" : "expected [time, value] or [time, value, \"step\"]");
    if (!json.isArray() || (json.items.size() != 2 && json.items.size() != 3))
        return reader.fail(json, expected);
    const JsonValue& value = json.items[1];
    if (!reader.readFloat(json.items[0], expected, key.time)) return false;
    // On an active curve [0.5, true] becomes the value 1 at time 0.5; on other curves a boolean
    // reaches readFloat and is refused.
    if (isActive && value.isBool())
        key.value = value.boolean ? 1.0f : 0.0f;
    else if (!reader.readFloat(value, expected, key.value))
        return false;
    // The curve's choice stands unless the key names its own: under "smooth", [1, 2] is smooth and
    // [1, 2, "step"] is a step.
    key.interpolation = defaultInterpolation;
    if (json.items.size() == 3) {
        const JsonValue& named = json.items[2];
        std::optional<Interpolation> interpolation;
        if (named.isString()) interpolation = parseInterpolation(named.text);
        if (!interpolation)
            return reader.fail(named, where + "interpolation must be \"linear\", \"smooth\" or \"step\"");
        key.interpolation = *interpolation;
    }
    return true;
}

// The property is settled before the interpolation and the keys, because an active curve has
// another default, a narrower choice and boolean keys. On failure the curve is left partly filled,
// so the caller must discard it.
bool parseCurve(const JsonValue& json, const std::string& where, AnimationCurve& curve, ClipReader& reader) {
    if (!json.isObject()) return reader.fail(json, where + "expected an object");
    if (!reader.onlyKnownFields(json, {"path", "property", "interpolation", "keys"}, where)) return false;
    if (const JsonValue* path = json.find("path")) {
        if (!path->isString() || !validPath(path->text))
            return reader.fail(*path,
                               where + "path must be names joined by '/' (\"\" for the object itself)");
        curve.path = path->text;
    }
    const JsonValue* propertyName = json.find("property");
    std::optional<AnimatedProperty> property;
    if (propertyName && propertyName->isString()) property = parseAnimatedProperty(propertyName->text);
    if (!property)
        return reader.fail(
            propertyName ? *propertyName : json,
            where +
                "property must be one of localPosition.x/y/z, localEulerAngles.x/y/z, localScale.x/y/z, "
                "active");
    curve.property = *property;
    bool isActive = curve.property == AnimatedProperty::Active;
    if (isActive && curve.path.empty())
        return reader.fail(*propertyName,
                           where + "an active curve cannot switch off the animated object itself");
    Interpolation interpolation = isActive ? Interpolation::Step : Interpolation::Linear;
    if (const JsonValue* interpolationName = json.find("interpolation")) {
        std::optional<Interpolation> named;
        if (interpolationName->isString()) named = parseInterpolation(interpolationName->text);
        if (!named || (isActive && *named != Interpolation::Step))
            return reader.fail(
                *interpolationName,
                where + (isActive ? "active curves are always \"step\""
                                  : "interpolation must be \"linear\", \"smooth\" or \"step\""));
        interpolation = *named;
    }
    const JsonValue* keys = json.find("keys");
    // fromJson takes the last key of each curve, so an empty list must not get through.
    if (!keys || !keys->isArray() || keys->items.empty())
        return reader.fail(keys ? *keys : json, where + "keys must be a non-empty array");
    curve.keys.resize(keys->items.size());
    for (size_t k = 0; k < keys->items.size(); ++k) {
        std::string keyWhere = where + "key " + std::to_string(k) + ": ";
        if (!parseKey(keys->items[k], curve, interpolation, keyWhere, curve.keys[k], reader)) return false;
        // Times must rise strictly: keys at 0, 1 and 1 fail at key 2. The last key is therefore
        // the latest, which fromJson relies on for the clip length.
        if (k > 0 && curve.keys[k].time <= curve.keys[k - 1].time) {
            std::ostringstream out;
            out << where << "keys out of time order (key " << k << " at " << curve.keys[k].time << " after "
                << curve.keys[k - 1].time << ")";
            return reader.fail(keys->items[k], out.str());
        }
    }
    return true;
}

// Only name and time are required; an argument that is absent keeps the value AnimationEvent
// starts with.
bool parseEvent(const JsonValue& json, const std::string& where, AnimationEvent& event, ClipReader& reader) {
    if (!json.isObject()) return reader.fail(json, where + "expected an object");
    if (!reader.onlyKnownFields(json, {"time", "name", "string", "float", "int"}, where)) return false;
    const JsonValue* name = json.find("name");
    if (!name || !name->isString() || name->text.empty())
        return reader.fail(name ? *name : json, where + "name must be a non-empty string");
    event.name = name->text;
    const JsonValue* time = json.find("time");
    // A negative time passes readFloat and is reported below; when readFloat itself has failed,
    // the second report changes nothing.
    if (!time || !reader.readFloat(*time, where + "time must be a number >= 0", event.time) || event.time < 0)
        return reader.fail(time ? *time : json, where + "time must be a number >= 0");
    if (const JsonValue* text = json.find("string")) {
        if (!text->isString()) return reader.fail(*text, where + "string must be a string");
        event.stringArgument = text->text;
    }
    if (const JsonValue* number = json.find("float"))
        if (!reader.readFloat(*number, where + "float must be a number", event.floatArgument)) return false;
    if (const JsonValue* whole = json.find("int")) {
        // The range is tested before the cast, as converting a value that int cannot hold is
        // undefined: 2147483648 is refused here.
        if (!whole->isNumber() || !whole->integral || whole->number < std::numeric_limits<int>::min() ||
            whole->number > std::numeric_limits<int>::max())
            return reader.fail(*whole, where + "int must be a whole number");
        event.intArgument = static_cast<int>(whole->number);
    }
    return true;
}

}  // namespace

std::optional<AnimationClip> AnimationClip::fromJson(const JsonValue& json, const std::string& file,
                                                     std::string& error) {
    // An old message left in the string would keep fail from recording a new one.
    error.clear();
    ClipReader reader(file, error);
    if (!json.isObject()) {
        reader.fail(json, "a clip must be a JSON object");
        return std::nullopt;
    }
    if (!reader.onlyKnownFields(json, {"name", "length", "loop", "curves", "events"}, ""))
        return std::nullopt;
    AnimationClip clip;
    const JsonValue* name = json.find("name");
    if (!name || !name->isString() || name->text.empty()) {
        reader.fail(name ? *name : json, "name must be a non-empty string");
        return std::nullopt;
    }
    clip.name = name->text;
    if (const JsonValue* loop = json.find("loop")) {
        if (!loop->isBool()) {
            reader.fail(*loop, "loop must be true or false");
            return std::nullopt;
        }
        clip.loop = loop->boolean;
    }
    const JsonValue* curves = json.find("curves");
    const JsonValue* events = json.find("events");
    for (const JsonValue* list : {curves, events}) {
        if (list && !list->isArray()) {
            reader.fail(*list, std::string(list == curves ? "curves" : "events") + " must be an array");
            return std::nullopt;
        }
    }
    float lastTime = 0;
    if (curves) {
        clip.curves.resize(curves->items.size());
        for (size_t i = 0; i < curves->items.size(); ++i) {
            AnimationCurve& curve = clip.curves[i];
            std::string where = "curve " + std::to_string(i) + ": ";
            if (!parseCurve(curves->items[i], where, curve, reader)) return std::nullopt;
            // Two curves may share a path or a property but not both, as they would drive the same
            // value. Each is compared with all before it, so the work grows with the square of the
            // curve count.
            for (size_t j = 0; j < i; ++j) {
                if (clip.curves[j].path != curve.path || clip.curves[j].property != curve.property) continue;
                reader.fail(curves->items[i], where + "repeats curve " + std::to_string(j) + " (\"" +
                                                  curve.path + "\" " + animatedPropertyName(curve.property) +
                                                  ")");
                return std::nullopt;
            }
            lastTime = std::max(lastTime, curve.keys.back().time);
        }
    }
    if (events) {
        clip.events.resize(events->items.size());
        for (size_t i = 0; i < events->items.size(); ++i) {
            if (!parseEvent(events->items[i], "event " + std::to_string(i) + ": ", clip.events[i], reader))
                return std::nullopt;
            lastTime = std::max(lastTime, clip.events[i].time);
        }
    }
    // With no length given the clip ends at its last key or event: keys up to 1.2 and an event at
    // 1.5 give 1.5, and a clip with neither gives 0.
    clip.length = lastTime;
    if (const JsonValue* length = json.find("length")) {
        // A given length may end before the curves do: 1 with a last key at 2 is accepted, while
        // an event at 2 is refused below.
        if (!reader.readFloat(*length, "length must be a number >= 0", clip.length) || clip.length < 0) {
            reader.fail(*length, "length must be a number >= 0");
            return std::nullopt;
        }
    }
    // Runs before the sort, while clip.events[i] and events->items[i] are still the same event, so
    // the index and line reported match the file.
    for (size_t i = 0; i < clip.events.size(); ++i) {
        // An event past the end would never be heard.
        if (clip.events[i].time <= clip.length) continue;
        std::ostringstream out;
        out << "event " << i << " (" << clip.events[i].name << "): time " << clip.events[i].time
            << " is past the clip length " << clip.length;
        reader.fail(events->items[i], out.str());
        return std::nullopt;
    }
    // A stable sort keeps events at the same time in their file order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

// Reads from path and uses shownAs as the file name in messages. Null means that reading, parsing
// or converting failed; each of these steps is given error to explain why.
std::shared_ptr<const AnimationClip> loadAnimationClip(const std::string& path, const std::string& shownAs,
                                                       std::string& error) {
    auto text = Resources::readText(path, shownAs, error);
    if (!text) return nullptr;
    auto json = parseJson(*text, shownAs, error);
    if (!json) return nullptr;
    std::optional<AnimationClip> clip = AnimationClip::fromJson(*json, shownAs, error);
    return clip ? std::make_shared<const AnimationClip>(std::move(*clip)) : nullptr;
}

}  // namespace engine
