#include "app/driver.h"

#include <algorithm>

#include "engine/automation/automation.h"
#include "engine/camera/camera.h"
#include "engine/platform/screen.h"
#include "engine/prefs/prefs.h"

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

json vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }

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
    addDrain("log", [this] {
        json items = json::array();
        for (auto& line : m_log.drain()) items.push_back({{"level", log::levelName(line.level)}, {"text", line.text}});
        return items;
    });
}

Driver::~Driver() { log::removeSink(m_log); }

void Driver::addCommand(std::string name, Command command) { m_commands[std::move(name)] = std::move(command); }
void Driver::addDrain(std::string what, std::function<json()> drain) { m_drains[std::move(what)] = std::move(drain); }

std::string Driver::handle(std::string_view line) {
    json answer;
    try {
        json cmd = json::parse(line);
        if (!cmd.is_object()) throw DriverError{"a command is a JSON object"};
        if (!cmd.contains("cmd") || !cmd["cmd"].is_string()) throw DriverError{"missing \"cmd\""};
        auto it = m_commands.find(cmd["cmd"].get<std::string>());
        if (it == m_commands.end()) throw DriverError{"unknown command \"" + cmd["cmd"].get<std::string>() + "\""};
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
    if (cmd.contains("frames")) frames = cmd["frames"].get<int>();
    else if (cmd.contains("seconds")) frames = static_cast<int>(cmd["seconds"].get<double>() * 60 + 0.5);
    else throw DriverError{"step needs \"frames\" or \"seconds\""};
    if (frames < 0 || frames > kMaxStepFrames) throw DriverError{"step takes 0 to " + std::to_string(kMaxStepFrames) + " frames"};
    for (int i = 0; i < frames; ++i) m_host.stepFrame();
    return {{"frame", m_runtime.time().frameCount}};
}

json Driver::state(const json&) {
    json out = {{"frame", m_runtime.time().frameCount},
                {"time", m_runtime.time().time},
                {"screen", {screen().width, screen().height}}};
    if (auto* facts = m_runtime.findService<AutomationFacts>()) facts->writeTo(out);
    return out;
}

json Driver::find(const json& cmd) {
    std::string name = cmd.value("name", ""), path = cmd.value("path", ""), component = cmd.value("component", "");
    bool filterActive = cmd.contains("active");
    bool active = filterActive && cmd["active"].get<bool>();
    json objects = json::array();
    forEachObject(m_runtime, [&](SceneObject& o) {
        if (!name.empty() && o.name() != name) return;
        if (filterActive && o.activeInHierarchy() != active) return;
        if (!path.empty() && o.path() != path) return;
        if (!component.empty()) {
            bool has = false;
            for (int i = 0; i < o.componentCount() && !has; ++i) has = component == o.componentAt(i).typeName();
            if (!has) return;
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
        components.push_back({{"type", c.typeName()}, {"enabled", c.enabled()}, {"fields", json::object()}});
    }
    json screenPos = nullptr;
    if (Camera* cam = Camera::main()) {
        Vec3 p = cam->worldToScreenPoint(o->transform().position());
        screenPos = json::array({p.x, p.y});
    }
    return {{"id", objectId(*o)},
            {"name", o->name()},
            {"path", o->path()},
            {"active", o->activeSelf()},
            {"activeInHierarchy", o->activeInHierarchy()},
            {"layer", o->layer()},
            {"position", vec(o->transform().position())},
            {"screen", screenPos},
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
