/*
 * Runs a game from outside through lines of JSON: handle parses a line, looks up its command by
 * name and returns one line of JSON as the answer. Commands either feed input, advance frames
 * through the host, or report on the scene. Handlers and their helpers signal bad input by
 * throwing DriverError, which handle turns into an answer with ok set to false. The drain command
 * has a table of its own, with one function for each kind of collected event. Object ids given by
 * find and hit are what inspect takes.
 */
#include "app/driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <vector>

#include "app/state_hash.h"
#include "engine/analytics/analytics.h"
#include "engine/audio/audio.h"
#include "engine/automation/automation.h"
#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

namespace sunny {
using nlohmann::json;
using namespace engine;

namespace {

constexpr int kMaxStepFrames = 60 * 60 * 10;  // ten minutes of game time per command

// Screen coordinates beyond this are typing mistakes, and would overflow the touch maths.
constexpr double kFarthestCoordinate = 1e6;

// The check has to come first, since reading a missing key from a const json object is undefined.
// The reference points into cmd and lasts only as long as it does.
const json& need(const json& cmd, const char* key) {
    if (!cmd.contains(key)) throw DriverError{std::string("missing \"") + key + "\""};
    return cmd[key];
}

// Marked noreturn, so callers can go on to use a value after the check without an else branch.
[[noreturn]] void refuse(const std::string& key, const std::string& what) {
    throw DriverError{"\"" + key + "\" " + what};
}

// A count in range: 3 and 3.0 are three; 1.9, true and "3" are refused. Checked as a double,
// so nothing huge wraps round into range on the way to an int.
int wholeNumber(const json& value, const std::string& key, int low, int high) {
    const std::string expected =
        "is a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    if (!value.is_number()) refuse(key, expected + ", not " + value.dump());
    const double d = value.get<double>();
    // The range is tested before the cast, because casting a double that does not fit an int is
    // undefined.
    if (!(d >= low && d <= high) || d != std::floor(d)) refuse(key, expected + ", not " + value.dump());
    return static_cast<int>(d);
}

// Both bounds are allowed. They are printed through json so that the message spells them as the
// protocol does.
double numberIn(const json& value, const std::string& key, double low, double high) {
    if (!value.is_number() || !(value.get<double>() >= low && value.get<double>() <= high))
        refuse(key,
               "is a number from " + json(low).dump() + " to " + json(high).dump() + ", not " + value.dump());
    return value.get<double>();
}

float coordinate(const json& value, const std::string& key) {
    return static_cast<float>(numberIn(value, key, -kFarthestCoordinate, kFarthestCoordinate));
}

std::string text(const json& cmd, const char* key) {
    const json& value = need(cmd, key);
    if (!value.is_string()) refuse(key, "is a string, not " + value.dump());
    return value.get<std::string>();
}
// The fallback covers a missing key only: a key that is present but holds no string is still
// refused.
std::string textOr(const json& cmd, const char* key, const char* otherwise) {
    return cmd.contains(key) ? text(cmd, key) : otherwise;
}

// Visits a parent before its children, depth first, so results come in hierarchy order.
template <class Visit>
void forEachObject(SceneObject& o, Visit& visit) {
    visit(o);
    for (int i = 0; i < o.childCount(); ++i) forEachObject(o.child(i), visit);
}

// The roots of every live scene, in scene order.
template <class Visit>
void forEachLiveRoot(Runtime& rt, Visit visit) {
    for (int s = 0; s < rt.sceneCount(); ++s) {
        Scene& scene = rt.sceneAt(s);
        if (!scene.isLive()) continue;
        for (int r = 0; r < scene.rootCount(); ++r) visit(scene.root(r));
    }
}

template <class Visit>
void forEachObject(Runtime& rt, Visit visit) {
    forEachLiveRoot(rt, [&](SceneObject& root) { forEachObject(root, visit); });
}

// Goes down only the branches whose names the path spells: building every object's path to compare
// made each query cost the whole town, which tests ask thousands of times.
template <class Visit>
void forEachObjectAt(SceneObject& o, const std::vector<std::string_view>& names, size_t depth, Visit& visit) {
    // All children with a matching name are followed, so siblings that share a name are all found.
    if (o.name() != names[depth]) return;
    // The last name of the path is reached here, and nothing below this object is visited.
    if (depth + 1 == names.size()) {
        visit(o);
        return;
    }
    for (int i = 0; i < o.childCount(); ++i) forEachObjectAt(o.child(i), names, depth + 1, visit);
}

template <class Visit>
void forEachObjectAt(Runtime& rt, std::string_view path, Visit visit) {
    // Views into path, not copies, so path must outlive the walk. The list has at least one entry
    // even for an empty path, which makes names[0] valid.
    std::vector<std::string_view> names;
    // Splits at slashes: "Street/Toy" gives "Street" and "Toy". A leading or trailing slash gives
    // an empty name, which matches only an object whose name is empty.
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    forEachLiveRoot(rt, [&](SceneObject& root) { forEachObjectAt(root, names, 0, visit); });
}

json vec(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

Vec2 point(const json& cmd) {
    return {coordinate(need(cmd, "x"), "x"), coordinate(need(cmd, "y"), "y")};
}
// Without a "pointer" the command acts as the mouse, which is also the lowest number accepted.
int pointerOf(const json& cmd) {
    if (!cmd.contains("pointer")) return Input::kMousePointer;
    return wholeNumber(cmd["pointer"], "pointer", Input::kMousePointer, std::numeric_limits<int>::max());
}

// Two field values that could be equal: a number is a number whatever its spelling, a list
// has as many items, an object the same keys. An unset reference reads null and matches anything.
bool sameShape(const json& a, const json& b) {
    if (a.is_null() || b.is_null()) return true;
    // Comes before the type comparison because JSON keeps 3 and 3.0 as different types, which
    // would otherwise look like a mismatch.
    if (a.is_number() || b.is_number()) return a.is_number() && b.is_number();
    if (a.type() != b.type()) return false;
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameShape(a[i], b[i])) return false;
    }
    if (a.is_object()) {
        // With equal sizes, finding each key of a in b is enough to show that both have the same
        // keys.
        if (a.size() != b.size()) return false;
        for (auto& [key, value] : a.items())
            if (!b.contains(key) || !sameShape(value, b[key])) return false;
    }
    return true;
}

// Where an object is on screen: a UI element's rectangle centre, else through the main camera.
json screenPosition(const SceneObject& o) {
    // A UI element is tried first, as its rectangle already gives screen coordinates. With no
    // rectangle and no main camera the answer is null.
    if (auto* rect = o.getComponent<RectTransform>()) {
        Vec2 c = rect->screenCenter();
        return json::array({c.x, c.y});
    }
    if (Camera* cam = Camera::main()) {
        Vec3 p = cam->worldToScreenPoint(o.transform().position());
        return json::array({p.x, p.y});
    }
    return nullptr;
}

// The screen rectangle [x0, y0, x1, y1] a touch can land in: a touch box's corners as the main
// camera sees them, or a UI element's own rectangle; null when the object has neither.
json touchRectangle(const SceneObject& o) {
    if (auto* rect = o.getComponent<RectTransform>()) {
        ScreenRect r = rect->screenRect();
        return json::array({r.x, r.y, r.x + r.width, r.y + r.height});
    }
    auto* box = o.getComponent<BoxCollider2D>();
    Camera* cam = Camera::main();
    if (!box || !cam) return nullptr;
    const Mat4& world = o.transform().localToWorld();
    // Starts inside out, so the first corner replaces both ends.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    // All four corners are projected because a turned box can have its screen extremes at any of
    // them. A box of size 2 by 1 with no offset has corners at x = -1 and 1, y = -0.5 and 0.5.
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) {
            Vec3 corner =
                world.transformPoint({box->offset.x + sx * box->size.x, box->offset.y + sy * box->size.y, 0});
            Vec3 p = cam->worldToScreenPoint(corner);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    return json::array({lo.x, lo.y, hi.x, hi.y});
}

// The point a path of points has reached after `t` of its length (0..1).
Vec2 alongPath(const std::vector<Vec2>& points, float t) {
    // Needs at least one point; drag refuses an empty path before calling. A single point has no
    // length to measure, so it is the answer for any t.
    if (points.size() == 1) return points[0];
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += (points[i] - points[i - 1]).length();
    float wanted = total * std::clamp(t, 0.0f, 1.0f);
    // Walks the segments, taking each length off what is left. For (0,0), (3,0), (3,4) and t =
    // 0.5, wanted is 3.5 of 7; the first segment uses 3, and the remaining 0.5 of 4 gives (3,
    // 0.5).
    for (size_t i = 1; i < points.size(); ++i) {
        float segment = (points[i] - points[i - 1]).length();
        // Repeated points make a segment of length zero, which is skipped to avoid dividing by it.
        if (wanted <= segment && segment > 0) return lerp(points[i - 1], points[i], wanted / segment);
        wanted -= segment;
    }
    // Reached when all points coincide, or when rounding leaves a little length over after the
    // last segment.
    return points.back();
}

}  // namespace

// The slot index fills the low 24 bits and the generation the bits above: generation 2 and index 5
// give 33554437. The index must stay below 2^24 or it would run into the generation. objectById
// splits the number the same way, so the two must change together.
uint64_t objectId(const SceneObject& o) {
    return (static_cast<uint64_t>(o.handleGeneration()) << 24) | o.handleIndex();
}

SceneObject* objectById(uint64_t id) {
    Tracked* t = Tracked::resolve(static_cast<uint32_t>(id & 0xFFFFFF), static_cast<uint32_t>(id >> 24));
    // A handle can belong to a tracked thing that is not a scene object; the cast then gives null,
    // as it does for a null handle.
    return dynamic_cast<SceneObject*>(t);
}

// The handlers capture this, so the driver must stay at one address while they can be called. The
// log sink is a member as well, which is why the destructor takes it off the log.
Driver::Driver(Runtime& runtime, DriverHost& host) : m_runtime(runtime), m_host(host) {
    log::addSink(m_log);
    addCommand("step", [this](const json& c) { return step(c); });
    addCommand("state", [this](const json& c) { return state(c); });
    addCommand("find", [this](const json& c) { return find(c); });
    addCommand("inspect", [this](const json& c) { return inspect(c); });
    addCommand("drain", [this](const json& c) { return drain(c); });
    // What a touch at a screen point lands on, so a test can tap a thing where nothing covers it.
    addCommand("hit", [this](const json& c) {
        PointerHit hit;
        EventSystem* events = m_runtime.findService<EventSystem>();
        // With no event system the answer is the same as for a touch that lands on nothing: a null
        // id and path.
        SceneObject* found = events && events->raycast(point(c), hit) ? hit.object.get() : nullptr;
        if (!found) return json{{"id", nullptr}, {"path", nullptr}};
        return json{{"id", objectId(*found)}, {"path", found->path()}};
    });
    addCommand("hash", [this](const json&) {
        StateHash state = hashState(m_runtime);
        // Sixteen hex digits and the closing zero. The hash is sent as text because many JSON
        // readers hold numbers as doubles, which cannot keep all 64 bits.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(state.hash));
        return json{{"hash", hex}, {"objects", state.objects}};
    });
    addCommand("prefs", [](const json&) { return json{{"prefs", prefs().toJson()}}; });
    addCommand("screenshot", [this](const json& c) {
        std::string error;
        if (!m_host.screenshot(text(c, "file"), error)) throw DriverError{error};
        return json::object();
    });
    // This asks the host to quit and returns, so the caller still gets an answer.
    addCommand("quit", [this](const json&) {
        m_host.requestQuit();
        return json::object();
    });
    // Unlike tap and drag, the press, move and release commands advance no frame, so a test can
    // combine pointers before it sends a step.
    addCommand("press", [this](const json& c) {
        m_runtime.service<Input>().pointerDown(pointerOf(c), point(c));
        return json::object();
    });
    addCommand("move", [this](const json& c) {
        m_runtime.service<Input>().pointerMove(pointerOf(c), point(c));
        return json::object();
    });
    addCommand("release", [this](const json& c) {
        m_runtime.service<Input>().pointerUp(pointerOf(c), point(c));
        return json::object();
    });
    addCommand("tap", [this](const json& c) { return tap(c); });
    addCommand("drag", [this](const json& c) { return drag(c); });
    addCommand("key", [this](const json& c) {
        if (text(c, "key") != "back") throw DriverError{"the only key is \"back\""};
        m_runtime.service<Input>().keyDown(Key::Back);
        return json::object();
    });
    addDrain("sounds", [this] {
        json items = json::array();
        // The list is kept between drains, so it is emptied first lest old sounds be listed again.
        m_sounds.clear();
        AudioSystem& audio = m_runtime.service<AudioSystem>();
        audio.drainStartedSounds(m_sounds);
        for (const StartedSound& s : m_sounds) {
            StartedSoundLabels labels = audio.labelsOf(s);
            items.push_back({{"clip", labels.clip}, {"channel", labels.channel}, {"loop", s.loop}});
        }
        return items;
    });
    addDrain("analytics", [] {
        json items = json::array();
        for (json& e : Analytics::instance().drain()) items.push_back(std::move(e));
        return items;
    });
    // Requests that were not allowed are listed too, with opened set to false.
    addDrain("urls", [] {
        json items = json::array();
        for (const UrlRequest& r : takeUrlRequests())
            items.push_back({{"url", r.url}, {"opened", r.allowed}});
        return items;
    });
    addDrain("log", [this] {
        json items = json::array();
        for (auto& line : m_log.drain())
            items.push_back({{"level", log::levelName(line.level)}, {"text", line.text}});
        return items;
    });
}

Driver::~Driver() {
    log::removeSink(m_log);
}

// Adding a name that is already there replaces its handler, so a later caller can override a
// built-in command. Drains behave the same way.
void Driver::addCommand(std::string name, Command command) {
    m_commands[std::move(name)] = std::move(command);
}
void Driver::addDrain(std::string what, std::function<json()> drain) {
    m_drains[std::move(what)] = std::move(drain);
}

std::string Driver::handle(std::string_view line) {
    json answer;
    try {
        json cmd = json::parse(line);
        if (!cmd.is_object()) throw DriverError{"a command is a JSON object"};
        if (!cmd.contains("cmd") || !cmd["cmd"].is_string()) throw DriverError{"missing \"cmd\""};
        auto it = m_commands.find(cmd["cmd"].get<std::string>());
        if (it == m_commands.end())
            throw DriverError{"unknown command \"" + cmd["cmd"].get<std::string>() + "\""};
        answer = it->second(cmd);
        // Set after the handler returns, so a handler need not report success itself. Its result
        // must be an object, possibly empty: setting a key on a list throws, and the caller would
        // see a bad command.
        answer["ok"] = true;
    } catch (const DriverError& e) {
        answer = {{"ok", false}, {"error", e.message}};
    } catch (const json::exception& e) {
        answer = {{"ok", false}, {"error", std::string("bad command: ") + e.what()}};
    } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    }
    // Names and log lines may hold invalid UTF-8. By default dump throws on that, and this call is
    // outside the try block, so bad bytes are replaced instead.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Driver::step(const json& cmd) {
    int frames = 0;
    // "frames" wins when both are given. Seconds are turned into frames at 60 a second and
    // rounded: 0.33 gives 19.8 and so 20 frames. Zero is allowed and just reports the current
    // frame.
    if (cmd.contains("frames"))
        frames = wholeNumber(cmd["frames"], "frames", 0, kMaxStepFrames);
    else if (cmd.contains("seconds"))
        frames = static_cast<int>(numberIn(cmd["seconds"], "seconds", 0, kMaxStepFrames / 60) * 60 + 0.5);
    else
        throw DriverError{"step needs \"frames\" or \"seconds\""};
    for (int i = 0; i < frames; ++i) m_host.stepFrame();
    return {{"frame", m_runtime.time().frameCount}};
}

json Driver::tap(const json& cmd) {
    Input& input = m_runtime.service<Input>();
    int pointer = pointerOf(cmd);
    // The point is read before the press is made, so bad coordinates are refused without leaving a
    // pointer down. The frame between press and release lets the game see the two separately.
    input.pointerDown(pointer, point(cmd));
    m_host.stepFrame();
    input.pointerUp(pointer, point(cmd));
    m_host.stepFrame();
    return {{"frame", m_runtime.time().frameCount}};
}

json Driver::drag(const json& cmd) {
    // The path, duration and pointer are all checked before the press, so a refused drag leaves no
    // pointer held down.
    std::vector<Vec2> points;
    const json& path = need(cmd, "path");
    if (!path.is_array()) refuse("path", "is a list of [x, y] points, not " + path.dump());
    for (const json& p : path) {
        if (!p.is_array() || p.size() != 2) refuse("path", "points are [x, y], not " + p.dump());
        points.push_back({coordinate(p[0], "path"), coordinate(p[1], "path")});
    }
    if (points.empty()) throw DriverError{"the path has no points"};
    double seconds =
        cmd.contains("seconds") ? numberIn(cmd["seconds"], "seconds", 0, kMaxStepFrames / 60) : 0.5;
    // At least one move is made, even for zero seconds. The default of half a second gives 30
    // moves, and with a frame each for press and release the drag takes 32 frames.
    int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5));
    Input& input = m_runtime.service<Input>();
    int pointer = pointerOf(cmd);
    input.pointerDown(pointer, points.front());
    m_host.stepFrame();
    // Counting starts at 1 because the press already covered the start of the path; the last round
    // has t = 1, its end.
    for (int f = 1; f <= frames; ++f) {
        input.pointerMove(pointer, alongPath(points, static_cast<float>(f) / frames));
        m_host.stepFrame();
    }
    input.pointerUp(pointer, points.back());
    m_host.stepFrame();
    return {{"frame", m_runtime.time().frameCount}};
}

json Driver::state(const json&) {
    json out = {{"frame", m_runtime.time().frameCount},
                {"time", m_runtime.time().time},
                {"screen", {screen().width, screen().height}}};
    // The game's own facts are added only when that service exists, so a reader must allow for
    // their absence.
    if (auto* facts = m_runtime.findService<AutomationFacts>()) facts->writeTo(out);
    // Drawing facts only where something is drawn: a window or an offscreen surface.
    if (auto* renderer = m_runtime.findService<Renderer>(); renderer && renderer->hasSurface()) {
        out["drawCalls"] = renderer->drawCalls();
        out["frameMs"] = renderer->frameMs();
    }
    return out;
}

json Driver::find(const json& cmd) {
    // An empty string stands for a filter that was not given, so an empty name or path does not
    // narrow the search.
    const std::string name = textOr(cmd, "name", ""), path = textOr(cmd, "path", ""),
                      component = textOr(cmd, "component", "");
    const json where = cmd.value("where", json::object());
    if (!where.is_object()) refuse("where", "is an object of field values, not " + where.dump());
    if (!where.empty() && component.empty())
        throw DriverError{"\"where\" compares the fields of a \"component\""};
    // Without "active", both active and inactive objects match; false asks for inactive ones
    // alone.
    bool filterActive = cmd.contains("active");
    if (filterActive && !cmd["active"].is_boolean())
        refuse("active", "is true or false, not " + cmd["active"].dump());
    bool active = filterActive && cmd["active"].get<bool>();
    json objects = json::array();
    auto match = [&](SceneObject& o) {
        if (!name.empty() && o.name() != name) return;
        if (filterActive && o.activeInHierarchy() != active) return;
        if (!component.empty()) {
            bool matches = false;
            // Goes on past a component whose fields differ, so an object with two components of
            // the same type matches if either one fits.
            for (int i = 0; i < o.componentCount() && !matches; ++i) {
                const Component& c = o.componentAt(i);
                if (component != c.typeName()) continue;
                matches = true;
                // Describing the fields is needed only for the shape check below, so a search
                // without "where" skips that work.
                const json fields = where.empty() ? json() : TypeRegistry::describeFields(c);
                for (auto& [field, value] : where.items()) {
                    std::optional<bool> equal = TypeRegistry::fieldEquals(c, field, value);
                    // Throwing ends the whole search, so a misspelt field shows up as an error and
                    // not as an empty result.
                    if (!equal) throw DriverError{component + " has no field \"" + field + "\""};
                    // A value of another shape could never be equal: asking for "3" where the
                    // field holds 3 would quietly find nothing, so it is refused.
                    if (!sameShape(fields.at(field), value))
                        refuse("where", "gives " + component + "." + field + " as " + value.dump() +
                                            ", but it holds values like " + fields.at(field).dump());
                    // The loop does not stop at the first difference, so the remaining fields are
                    // still checked for bad names and shapes.
                    matches = matches && *equal;
                }
            }
            if (!matches) return;
        }
        objects.push_back({{"id", objectId(o)}, {"path", o.path()}});
    };
    if (path.empty())
        forEachObject(m_runtime, match);
    else
        forEachObjectAt(m_runtime, path, match);
    return {{"objects", objects}};
}

json Driver::inspect(const json& cmd) {
    const json& id = need(cmd, "id");
    // Whole numbers without a sign are parsed as unsigned, which keeps all 64 bits of an id. This
    // refuses -1, 5.0 and "5".
    if (!id.is_number_unsigned()) refuse("id", "is an object id from \"find\", not " + id.dump());
    SceneObject* o = objectById(id.get<uint64_t>());
    if (!o) throw DriverError{"no object with id " + cmd["id"].dump() + " (it may have been destroyed)"};
    json children = json::array();
    for (int i = 0; i < o->childCount(); ++i) children.push_back(objectId(o->child(i)));
    json components = json::array();
    for (int i = 0; i < o->componentCount(); ++i) {
        Component& c = o->componentAt(i);
        json fields = TypeRegistry::describeFields(c);
        // A component with no described fields is shown with an empty object, so readers can
        // always treat "fields" as one.
        components.push_back({{"type", c.typeName()},
                              {"enabled", c.enabled()},
                              {"fields", fields.is_null() ? json::object() : fields}});
    }
    return {{"id", objectId(*o)},
            {"name", o->name()},
            {"path", o->path()},
            {"active", o->activeSelf()},
            {"activeInHierarchy", o->activeInHierarchy()},
            {"layer", o->layer()},
            {"position", vec(o->transform().position())},
            {"scale", vec(o->transform().lossyScale())},
            {"screen", screenPosition(*o)},
            {"touch", touchRectangle(*o)},
            {"parent", o->parent() ? json(objectId(*o->parent())) : json(nullptr)},
            {"children", children},
            {"components", components}};
}

json Driver::drain(const json& cmd) {
    std::string what = text(cmd, "what");
    auto it = m_drains.find(what);
    if (it == m_drains.end()) throw DriverError{"nothing to drain called \"" + what + "\""};
    // The items are collected at this moment by the drain function registered under that name, and
    // an unknown name is refused before anything is taken.
    return {{"items", it->second()}};
}

}  // namespace sunny
