#include "app/driver.h"

#include <algorithm>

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

const json& need(const json& cmd, const char* key) {
    if (!cmd.contains(key)) throw DriverError{std::string("missing \"") + key + "\""};
    return cmd[key];
}

template <class Visit>
void forEachObject(SceneObject& o, Visit& visit) {
    visit(o);
    for (int i = 0; i < o.childCount(); ++i) forEachObject(o.child(i), visit);
}

template <class Visit>
void forEachObject(Runtime& rt, Visit visit) {
    for (int s = 0; s < rt.sceneCount(); ++s) {
        Scene& scene = rt.sceneAt(s);
        if (!scene.isLive()) continue;
        for (int r = 0; r < scene.rootCount(); ++r) forEachObject(scene.root(r), visit);
    }
}

json vec(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

Vec2 point(const json& cmd) {
    return {need(cmd, "x").get<float>(), need(cmd, "y").get<float>()};
}
int pointerOf(const json& cmd) {
    return cmd.value("pointer", Input::kMousePointer);
}

// Where an object is on screen: a UI element's rectangle centre, else through the main camera.
json screenPosition(const SceneObject& o) {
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

// The point a path of points has reached after `t` of its length (0..1).
Vec2 alongPath(const std::vector<Vec2>& points, float t) {
    if (points.size() == 1) return points[0];
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += (points[i] - points[i - 1]).length();
    float wanted = total * std::clamp(t, 0.0f, 1.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        float segment = (points[i] - points[i - 1]).length();
        if (wanted <= segment && segment > 0) return lerp(points[i - 1], points[i], wanted / segment);
        wanted -= segment;
    }
    return points.back();
}

}  // namespace

uint64_t objectId(const SceneObject& o) {
    return (static_cast<uint64_t>(o.handleGeneration()) << 24) | o.handleIndex();
}

SceneObject* objectById(uint64_t id) {
    Tracked* t = Tracked::resolve(static_cast<uint32_t>(id & 0xFFFFFF), static_cast<uint32_t>(id >> 24));
    return dynamic_cast<SceneObject*>(t);
}

Driver::Driver(Runtime& runtime, DriverHost& host) : m_runtime(runtime), m_host(host) {
    log::addSink(m_log);
    addCommand("step", [this](const json& c) { return step(c); });
    addCommand("state", [this](const json& c) { return state(c); });
    addCommand("find", [this](const json& c) { return find(c); });
    addCommand("inspect", [this](const json& c) { return inspect(c); });
    addCommand("drain", [this](const json& c) { return drain(c); });
    addCommand("prefs", [](const json&) { return json{{"prefs", prefs().toJson()}}; });
    addCommand("screenshot", [this](const json& c) {
        std::string error;
        if (!m_host.screenshot(need(c, "file").get<std::string>(), error)) throw DriverError{error};
        return json::object();
    });
    addCommand("quit", [this](const json&) {
        m_host.requestQuit();
        return json::object();
    });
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
        if (need(c, "key").get<std::string>() != "back") throw DriverError{"the only key is \"back\""};
        m_runtime.service<Input>().keyDown(Key::Back);
        return json::object();
    });
    addDrain("sounds", [this] {
        json items = json::array();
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
        answer["ok"] = true;
    } catch (const DriverError& e) {
        answer = {{"ok", false}, {"error", e.message}};
    } catch (const json::exception& e) {
        answer = {{"ok", false}, {"error", std::string("bad command: ") + e.what()}};
    } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    }
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Driver::step(const json& cmd) {
    int frames = 0;
    if (cmd.contains("frames"))
        frames = cmd["frames"].get<int>();
    else if (cmd.contains("seconds"))
        frames = static_cast<int>(cmd["seconds"].get<double>() * 60 + 0.5);
    else
        throw DriverError{"step needs \"frames\" or \"seconds\""};
    if (frames < 0 || frames > kMaxStepFrames)
        throw DriverError{"step takes 0 to " + std::to_string(kMaxStepFrames) + " frames"};
    for (int i = 0; i < frames; ++i) m_host.stepFrame();
    return {{"frame", m_runtime.time().frameCount}};
}

json Driver::tap(const json& cmd) {
    Input& input = m_runtime.service<Input>();
    int pointer = pointerOf(cmd);
    input.pointerDown(pointer, point(cmd));
    m_host.stepFrame();
    input.pointerUp(pointer, point(cmd));
    m_host.stepFrame();
    return {{"frame", m_runtime.time().frameCount}};
}

json Driver::drag(const json& cmd) {
    std::vector<Vec2> points;
    for (const json& p : need(cmd, "path")) {
        if (!p.is_array() || p.size() != 2) throw DriverError{"a path point is [x, y]"};
        points.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    if (points.empty()) throw DriverError{"the path has no points"};
    double seconds = cmd.value("seconds", 0.5);
    int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5));
    if (seconds < 0 || frames > kMaxStepFrames) throw DriverError{"drag takes 0 to 600 seconds"};
    Input& input = m_runtime.service<Input>();
    int pointer = pointerOf(cmd);
    input.pointerDown(pointer, points.front());
    m_host.stepFrame();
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
    if (auto* facts = m_runtime.findService<AutomationFacts>()) facts->writeTo(out);
    // Drawing facts only where something is drawn: a window or an offscreen surface.
    if (auto* renderer = m_runtime.findService<Renderer>(); renderer && renderer->hasSurface()) {
        out["drawCalls"] = renderer->drawCalls();
        out["frameMs"] = renderer->frameMs();
    }
    return out;
}

json Driver::find(const json& cmd) {
    std::string name = cmd.value("name", ""), path = cmd.value("path", ""),
                component = cmd.value("component", "");
    const json where = cmd.value("where", json::object());
    if (!where.is_object()) throw DriverError{"\"where\" is an object of field values"};
    if (!where.empty() && component.empty())
        throw DriverError{"\"where\" compares the fields of a \"component\""};
    bool filterActive = cmd.contains("active");
    bool active = filterActive && cmd["active"].get<bool>();
    json objects = json::array();
    forEachObject(m_runtime, [&](SceneObject& o) {
        if (!name.empty() && o.name() != name) return;
        if (filterActive && o.activeInHierarchy() != active) return;
        if (!path.empty() && o.path() != path) return;
        if (!component.empty()) {
            bool matches = false;
            for (int i = 0; i < o.componentCount() && !matches; ++i) {
                const Component& c = o.componentAt(i);
                if (component != c.typeName()) continue;
                matches = true;
                for (auto& [field, value] : where.items()) {
                    std::optional<bool> equal = TypeRegistry::fieldEquals(c, field, value);
                    if (!equal) throw DriverError{component + " has no field \"" + field + "\""};
                    matches = matches && *equal;
                }
            }
            if (!matches) return;
        }
        objects.push_back({{"id", objectId(o)}, {"path", o.path()}});
    });
    return {{"objects", objects}};
}

json Driver::inspect(const json& cmd) {
    SceneObject* o = objectById(need(cmd, "id").get<uint64_t>());
    if (!o) throw DriverError{"no object with id " + cmd["id"].dump() + " (it may have been destroyed)"};
    json children = json::array();
    for (int i = 0; i < o->childCount(); ++i) children.push_back(objectId(o->child(i)));
    json components = json::array();
    for (int i = 0; i < o->componentCount(); ++i) {
        Component& c = o->componentAt(i);
        json fields = TypeRegistry::describeFields(c);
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
            {"screen", screenPosition(*o)},
            {"parent", o->parent() ? json(objectId(*o->parent())) : json(nullptr)},
            {"children", children},
            {"components", components}};
}

json Driver::drain(const json& cmd) {
    std::string what = need(cmd, "what").get<std::string>();
    auto it = m_drains.find(what);
    if (it == m_drains.end()) throw DriverError{"nothing to drain called \"" + what + "\""};
    return {{"items", it->second()}};
}

}  // namespace sunny
