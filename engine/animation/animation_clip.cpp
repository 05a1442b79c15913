#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

namespace engine {
namespace {

using Json = nlohmann::json;

bool onlyKnownFields(const Json& object, std::initializer_list<std::string_view> known,
                     const std::string& where, std::string& error) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
        error = where + "unknown field \"" + it.key() + "\"";
        return false;
    }
    return true;
}

bool validPath(std::string_view path) {
    if (path.empty()) return true;
    if (path.front() == '/' || path.back() == '/') return false;
    return path.find("//") == std::string_view::npos;
}

// A key is [time, value] or [time, value, interpolation]; active keys may use true/false.
bool parseKey(const Json& json, const AnimationCurve& curve, Interpolation defaultInterpolation,
              const std::string& where, Keyframe& key, std::string& error) {
    bool shapeOk = json.is_array() && (json.size() == 2 || json.size() == 3) && json[0].is_number();
    bool isActive = curve.property == AnimatedProperty::Active;
    bool valueOk = shapeOk && (json[1].is_number() || (isActive && json[1].is_boolean()));
    if (!valueOk) {
        error = where +
                (isActive ? "expected [time, 0 or 1]" : "expected [time, value] or [time, value, \"step\"]");
        return false;
    }
    key.time = json[0].get<float>();
    key.value = json[1].is_boolean() ? (json[1].get<bool>() ? 1.0f : 0.0f) : json[1].get<float>();
    key.interpolation = defaultInterpolation;
    if (json.size() == 3) {
        std::optional<Interpolation> interpolation;
        if (json[2].is_string()) interpolation = parseInterpolation(json[2].get<std::string>());
        if (!interpolation) {
            error = where + "interpolation must be \"linear\", \"smooth\" or \"step\"";
            return false;
        }
        key.interpolation = *interpolation;
    }
    return true;
}

bool parseCurve(const Json& json, const std::string& where, AnimationCurve& curve, std::string& error) {
    if (!json.is_object()) {
        error = where + "expected an object";
        return false;
    }
    if (!onlyKnownFields(json, {"path", "property", "interpolation", "keys"}, where, error)) return false;
    if (json.contains("path")) {
        if (!json["path"].is_string() || !validPath(json["path"].get<std::string>())) {
            error = where + "path must be names joined by '/' (\"\" for the object itself)";
            return false;
        }
        curve.path = json["path"].get<std::string>();
    }
    std::optional<AnimatedProperty> property;
    if (json.contains("property") && json["property"].is_string())
        property = parseAnimatedProperty(json["property"].get<std::string>());
    if (!property) {
        error =
            where +
            "property must be one of localPosition.x/y/z, localEulerAngles.x/y/z, localScale.x/y/z, active";
        return false;
    }
    curve.property = *property;
    bool isActive = curve.property == AnimatedProperty::Active;
    if (isActive && curve.path.empty()) {
        error = where + "an active curve cannot switch off the animated object itself";
        return false;
    }
    Interpolation interpolation = isActive ? Interpolation::Step : Interpolation::Linear;
    if (json.contains("interpolation")) {
        std::optional<Interpolation> named;
        if (json["interpolation"].is_string())
            named = parseInterpolation(json["interpolation"].get<std::string>());
        if (!named || (isActive && *named != Interpolation::Step)) {
            error = where + (isActive ? "active curves are always \"step\""
                                      : "interpolation must be \"linear\", \"smooth\" or \"step\"");
            return false;
        }
        interpolation = *named;
    }
    if (!json.contains("keys") || !json["keys"].is_array() || json["keys"].empty()) {
        error = where + "keys must be a non-empty array";
        return false;
    }
    const Json& keys = json["keys"];
    curve.keys.resize(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        std::string keyWhere = where + "key " + std::to_string(k) + ": ";
        if (!parseKey(keys[k], curve, interpolation, keyWhere, curve.keys[k], error)) return false;
        if (k > 0 && curve.keys[k].time <= curve.keys[k - 1].time) {
            std::ostringstream out;
            out << where << "keys out of time order (key " << k << " at " << curve.keys[k].time << " after "
                << curve.keys[k - 1].time << ")";
            error = out.str();
            return false;
        }
    }
    return true;
}

bool parseEvent(const Json& json, const std::string& where, AnimationEvent& event, std::string& error) {
    if (!json.is_object()) {
        error = where + "expected an object";
        return false;
    }
    if (!onlyKnownFields(json, {"time", "name", "string", "float", "int"}, where, error)) return false;
    if (!json.contains("name") || !json["name"].is_string() || json["name"].get<std::string>().empty()) {
        error = where + "name must be a non-empty string";
        return false;
    }
    event.name = json["name"].get<std::string>();
    if (!json.contains("time") || !json["time"].is_number() || json["time"].get<float>() < 0) {
        error = where + "time must be a number >= 0";
        return false;
    }
    event.time = json["time"].get<float>();
    if (json.contains("string")) {
        if (!json["string"].is_string()) {
            error = where + "string must be a string";
            return false;
        }
        event.stringArgument = json["string"].get<std::string>();
    }
    if (json.contains("float")) {
        if (!json["float"].is_number()) {
            error = where + "float must be a number";
            return false;
        }
        event.floatArgument = json["float"].get<float>();
    }
    if (json.contains("int")) {
        if (!json["int"].is_number_integer()) {
            error = where + "int must be a whole number";
            return false;
        }
        event.intArgument = json["int"].get<int>();
    }
    return true;
}

}  // namespace

std::optional<AnimationClip> AnimationClip::fromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a clip must be a JSON object";
        return std::nullopt;
    }
    if (!onlyKnownFields(json, {"name", "length", "loop", "curves", "events"}, "", error))
        return std::nullopt;
    AnimationClip clip;
    if (!json.contains("name") || !json["name"].is_string() || json["name"].get<std::string>().empty()) {
        error = "name must be a non-empty string";
        return std::nullopt;
    }
    clip.name = json["name"].get<std::string>();
    if (json.contains("loop")) {
        if (!json["loop"].is_boolean()) {
            error = "loop must be true or false";
            return std::nullopt;
        }
        clip.loop = json["loop"].get<bool>();
    }
    for (const char* list : {"curves", "events"}) {
        if (json.contains(list) && !json[list].is_array()) {
            error = std::string(list) + " must be an array";
            return std::nullopt;
        }
    }
    float lastTime = 0;
    if (json.contains("curves")) {
        const Json& curves = json["curves"];
        clip.curves.resize(curves.size());
        for (size_t i = 0; i < curves.size(); ++i) {
            AnimationCurve& curve = clip.curves[i];
            std::string where = "curve " + std::to_string(i) + ": ";
            if (!parseCurve(curves[i], where, curve, error)) return std::nullopt;
            for (size_t j = 0; j < i; ++j) {
                if (clip.curves[j].path != curve.path || clip.curves[j].property != curve.property) continue;
                error = where + "repeats curve " + std::to_string(j) + " (\"" + curve.path + "\" " +
                        animatedPropertyName(curve.property) + ")";
                return std::nullopt;
            }
            lastTime = std::max(lastTime, curve.keys.back().time);
        }
    }
    if (json.contains("events")) {
        const Json& events = json["events"];
        clip.events.resize(events.size());
        for (size_t i = 0; i < events.size(); ++i) {
            if (!parseEvent(events[i], "event " + std::to_string(i) + ": ", clip.events[i], error))
                return std::nullopt;
            lastTime = std::max(lastTime, clip.events[i].time);
        }
    }
    clip.length = lastTime;
    if (json.contains("length")) {
        if (!json["length"].is_number() || json["length"].get<float>() < 0) {
            error = "length must be a number >= 0";
            return std::nullopt;
        }
        clip.length = json["length"].get<float>();
    }
    for (size_t i = 0; i < clip.events.size(); ++i) {
        // An event past the end would never be heard.
        if (clip.events[i].time <= clip.length) continue;
        std::ostringstream out;
        out << "event " << i << " (" << clip.events[i].name << "): time " << clip.events[i].time
            << " is past the clip length " << clip.length;
        error = out.str();
        return std::nullopt;
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

std::shared_ptr<const AnimationClip> loadAnimationClip(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open the file";
        return nullptr;
    }
    Json json;
    try {
        json = Json::parse(in, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // The parser's message names the line and column.
        error = path + ": " + e.what();
        return nullptr;
    }
    std::optional<AnimationClip> clip = AnimationClip::fromJson(json, error);
    if (!clip) {
        error = path + ": " + error;
        return nullptr;
    }
    return std::make_shared<const AnimationClip>(std::move(*clip));
}

}  // namespace engine
