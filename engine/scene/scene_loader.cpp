/*
 * Turns parsed scene and prefab JSON into objects in two phases. Builder first creates objects and
 * attaches their components while queueing the component fields, then fills those fields once the
 * objects they refer to exist. Scene objects wait on a stack that SceneBuild works off piece by
 * piece, while a prefab instance is built by recursion and has its own fields filled before its
 * instance's overrides apply. Problems gather in one list instead of stopping the build, and the
 * last step destroys the new roots if that list is not empty. The queues hold raw pointers into
 * the JSON, so the documents must outlive the build.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

// One file's part of the build: where its messages point and its references resolve.
struct Document {
    std::string file;
    // For a scene this holds the scene and no root. For a prefab both start null, and buildObject
    // sets the root to the first object it makes.
    ReferenceScope scope;
    bool isPrefab = false;
};

// Component fields set aside until references can resolve. `fields` points into the parsed JSON,
// which must stay in place until the fill has run. The document is shared rather than copied, so a
// scope root set after queueing is still seen.
struct PendingFill {
    Component* component;
    const TypeInfo* type;
    const JsonValue* fields;
    std::shared_ptr<Document> document;
};

// A scene or prefab file read and parsed; null with the error of whichever step failed.
std::optional<JsonValue> readJsonFile(const std::string& filePath, const std::string& file,
                                      std::string& error) {
    auto text = Resources::readText(filePath, file, error);
    if (!text) return std::nullopt;
    return parseJson(*text, file, error);
}

// The initializer runs for its side effect: it registers the loader before anything asks for a
// prefab, and the constant only gives it something to initialize.
const bool kPrefabLoader = [] {
    Resources::registerLoader<PrefabDocument>(
        [](const ResourceFile& file, std::string& error) {
            auto root = readJsonFile(file.filePath, file.displayName, error);
            // A null pointer reports the failure; the reason is already in `error`.
            if (!root) return std::shared_ptr<const PrefabDocument>();
            return std::make_shared<const PrefabDocument>(PrefabDocument{file.displayName, std::move(*root)});
        },
        {".prefab"});
    return true;
}();

std::string childPath(const SceneObject* parent, std::string_view name) {
    return parent ? parent->path() + "/" + std::string(name) : std::string(name);
}

// Holds the state of one build. Its methods report through m_errors and carry on where they can,
// so one run finds as many problems as possible; finish() then decides whether the result stays.
class Builder {
  public:
    // Remembers how many roots the scene already had, so a failed build removes only its own.
    explicit Builder(Scene& scene) : m_scene(scene), m_firstRoot(scene.rootCount()) {}

    // `instanceName`, when set, names a prefab's root for the instance being built, so every
    // message already shows the name the scene gives it.
    SceneObject* buildObject(const JsonValue& node, SceneObject* parent, const std::shared_ptr<Document>& doc,
                             const std::string& instanceName = {}) {
        if (!node.isObject()) {
            fail(doc->file, node, parent ? parent->path() : "",
                 std::string("expected an object, got ") + node.describeType());
            return nullptr;
        }
        // The key alone decides, whatever its value; instantiate() reports a value that is not a
        // string.
        bool isInstance = node.find("prefab") != nullptr;
        const JsonValue* nameValue = node.find("name");
        std::string name;
        if (nameValue) {
            // The name is not known yet, so messages about it show "?" in its place, as in
            // "Street/?".
            FieldReader reader(doc->file, childPath(parent, "?"), "\"name\"", {}, m_errors);
            // The result can be ignored: a bad name is already recorded and fails the build, and
            // going on only finds further problems.
            readName(*nameValue, name, reader);
        } else if (!isInstance) {
            fail(doc->file, node, childPath(parent, "?"), "expected a \"name\"");
        }
        // The instance's name beats the one in the prefab file. If that prefab's root is itself an
        // instance, the name is handed on to the next prefab in the same way.
        if (!instanceName.empty()) name = instanceName;
        SceneObject* object = isInstance ? instantiate(node, parent, doc, name) : create(parent, name);
        if (!object) return nullptr;
        // The root gets here before its children are built, so the first object to arrive in a
        // prefab document is its root.
        if (doc->isPrefab && !doc->scope.root) doc->scope.root = object;

        std::initializer_list<std::string_view> keys = {"name",      "active",     "layer",
                                                        "transform", "components", "children"};
        for (const auto& [key, value] : node.members) {
            bool known = std::find(keys.begin(), keys.end(), key) != keys.end() ||
                         (isInstance && (key == "prefab" || key == "overrides"));
            if (!known) fail(doc->file, value, object->path(), "unknown key \"" + key + "\" on an object");
        }
        // On an instance, the prefab has already set its own values, so just the keys written here
        // replace them.
        applyPose(node, *object, doc->file);
        // Runs before this node's components and children are added, so override paths and
        // component types match what the prefab itself built, not the additions.
        if (const JsonValue* overrides = node.find("overrides")) applyOverrides(*overrides, *object, doc);
        if (const JsonValue* components = node.find("components")) buildComponents(*components, *object, doc);
        if (const JsonValue* children = node.find("children")) {
            if (!children->isArray()) {
                fail(doc->file, *children, object->path(), "\"children\": expected a list of objects");
            } else if (doc->isPrefab) {
                // Recursion instead of the waiting stack: instantiate() fills the prefab's fields
                // as soon as its root returns, and by then every object in it must exist.
                for (const JsonValue& child : children->items) buildObject(child, object, doc);
            } else {
                // A scene's own objects wait their turn, so a scene can be built a piece at a time;
                // last in first out keeps the file's order.
                for (auto child = children->items.rbegin(); child != children->items.rend(); ++child)
                    m_waiting.push_back({&*child, object, doc});
            }
        }
        return object;
    }

    // Pushed in reverse like the children. With roots A and B, where A has children A1 and A2, the
    // order built is A, A1, A2, B.
    void queueRoots(const JsonValue& objects, const std::shared_ptr<Document>& doc) {
        for (auto node = objects.items.rbegin(); node != objects.items.rend(); ++node)
            m_waiting.push_back({&*node, nullptr, doc});
    }
    bool hasWaiting() const { return !m_waiting.empty(); }
    // One of the scene's objects, with its components; a prefab instance whole.
    void buildNextWaiting() {
        // Copied out before the pop, because buildObject() pushes this object's children onto the
        // same vector.
        WaitingObject next = m_waiting.back();
        m_waiting.pop_back();
        buildObject(*next.node, next.parent, next.doc);
    }

    // Second phase for the fills queued since `first`: their objects all exist, so references resolve.
    void fillFields(size_t first = 0) {
        for (size_t i = first; i < m_fills.size(); ++i) {
            const PendingFill& fill = m_fills[i];
            TypeRegistry::readFields(*fill.type, fill.type->ownerOf(*fill.component), *fill.fields,
                                     fill.document->file, fill.component->object().path(),
                                     fill.document->scope, m_errors);
        }
        // Drops the finished fills and keeps the earlier ones. If an outer document has 3 queued
        // and a nested prefab adds 2, the call with first = 3 runs indexes 3 and 4 and leaves the
        // outer 3 for later.
        m_fills.resize(first);
    }

    // Builds a prefab that is not an instance inside another file. Its fills stay queued for
    // finish(), and its file goes on the stack so that a nested instance of the same prefab is
    // caught.
    SceneObject* buildPrefabRoot(const PrefabDocument& prefab) {
        m_prefabStack.push_back(prefab.file);
        auto doc = std::make_shared<Document>(Document{prefab.file, {}, true});
        SceneObject* root = buildObject(prefab.root, nullptr, doc);
        m_prefabStack.pop_back();
        return root;
    }

    // On any problem, everything built goes; nothing of it ever lived, so no hooks run.
    bool finish() {
        // Fills come first because the component checks must see the field values.
        fillFields();
        // Skipped once anything has failed, since a component whose fields did not read would be
        // checked with incomplete values.
        if (m_errors.empty()) checkComponents();
        if (m_errors.empty()) return true;
        // Takes roots off the end until the starting count is back. With 2 roots before and 5 now,
        // it destroys indexes 4, 3 and 2.
        while (m_scene.rootCount() > m_firstRoot)
            m_scene.runtime().destroyNow(m_scene.root(m_scene.rootCount() - 1));
        return false;
    }

    // Records a problem and returns; the caller chooses whether to skip or go on. A single entry
    // is enough to make finish() undo the build.
    void fail(const std::string& file, const JsonValue& at, const std::string& path, std::string_view what) {
        m_errors.push_back(contentError(file, at.line, path, what));
    }

    // Open to change so that SceneBuild can add a message that is already formatted, such as a
    // file that could not be read.
    std::vector<std::string>& errors() { return m_errors; }

  private:
    // An object of the scene file not yet built. Its parent exists already, because children are
    // queued by the call that built the parent.
    struct WaitingObject {
        const JsonValue* node;
        SceneObject* parent;
        std::shared_ptr<Document> doc;
    };
    // Keeps the line and document of a component, so a problem found after the whole build can
    // still point at its place in the file.
    struct BuiltComponent {
        const Component* component;
        int line;
        std::shared_ptr<Document> document;
    };

    // References and the driver find objects by paths of names joined by "/".
    static bool readName(const JsonValue& value, std::string& out, FieldReader& reader) {
        // On a "/" the text has already been written to `out`, so a caller must go by the result
        // before using it.
        if (!FieldCodec<std::string>::read(value, out, reader)) return false;
        if (out.find('/') != std::string::npos)
            return reader.fail(value, "expected a name without \"/\", which joins the names of a path");
        return true;
    }

    // Checks that need the whole file built: a collider's size depends on its ancestors' scale.
    void checkComponents() {
        // Covers the components of nested prefabs too, each reported against the prefab file that
        // declares it. Paths are taken now, after any renames.
        for (const BuiltComponent& built : m_built) {
            std::string problem = TypeRegistry::checkComponent(*built.component);
            if (!problem.empty())
                m_errors.push_back(contentError(built.document->file, built.line,
                                                built.component->object().path(),
                                                built.component->typeName() + std::string(": ") + problem));
        }
    }

    SceneObject* create(SceneObject* parent, std::string name) {
        return parent ? &parent->createChild(std::move(name)) : &m_scene.createRoot(std::move(name));
    }

    // Builds a prefab's whole tree under `parent` and returns its root, or null with the problem
    // recorded. The caller applies the instance's own pose, overrides and additions afterwards.
    SceneObject* instantiate(const JsonValue& node, SceneObject* parent, const std::shared_ptr<Document>& doc,
                             const std::string& name) {
        const JsonValue& pathValue = *node.find("prefab");
        // An unnamed instance is shown by its resource path: "prefabs/Shelf" under "Shop" is
        // reported as "Shop/prefabs/Shelf".
        std::string here = childPath(parent, name.empty() ? pathValue.text : name);
        if (!pathValue.isString()) {
            fail(doc->file, pathValue, here, "\"prefab\": expected a resource path");
            return nullptr;
        }
        std::string error;
        auto prefab = Resources::tryLoad<PrefabDocument>(pathValue.text, error);
        if (!prefab) {
            fail(doc->file, pathValue, here, error);
            return nullptr;
        }
        // The stack lists the prefabs being built right now, not all those used, so two instances
        // side by side are fine. If A holds B and B holds A, the stack is A, B when A comes up
        // again, and the recursion ends here.
        if (std::find(m_prefabStack.begin(), m_prefabStack.end(), prefab->file) != m_prefabStack.end()) {
            fail(doc->file, pathValue, here, "prefab \"" + pathValue.text + "\" includes itself");
            return nullptr;
        }
        m_prefabs.push_back(prefab);  // fills point into the document
        m_prefabStack.push_back(prefab->file);
        // A new document for each instance, so two instances of one prefab resolve their
        // references each within its own objects.
        auto inner = std::make_shared<Document>(Document{prefab->file, {}, true});
        // Fills from here on belong to this prefab; those below belong to the enclosing documents
        // and must wait until their own objects exist.
        size_t firstFill = m_fills.size();
        SceneObject* root = buildObject(prefab->root, parent, inner, name);
        // The prefab is whole now and nothing has renamed its objects yet, so its own references
        // resolve by the names its file uses.
        fillFields(firstFill);
        m_prefabStack.pop_back();
        return root;
    }

    // Applies the active, layer and transform keys that are present and leaves the rest as they
    // were. Plain objects, instance roots and override targets share it, which is what lets an
    // instance change one value and keep the prefab's others.
    void applyPose(const JsonValue& node, SceneObject& object, const std::string& file) {
        std::string path = object.path();
        if (const JsonValue* active = node.find("active")) {
            FieldReader reader(file, path, "\"active\"", {}, m_errors);
            bool value;
            if (FieldCodec<bool>::read(*active, value, reader)) object.setActive(value);
        }
        if (const JsonValue* layer = node.find("layer")) {
            FieldReader reader(file, path, "\"layer\"", {}, m_errors);
            double value;
            // The value is range checked before it is narrowed to int.
            if (readInteger(*layer, 0, 31, value, reader)) object.setLayer(static_cast<int>(value));
        }
        const JsonValue* transform = node.find("transform");
        if (!transform) return;
        if (!transform->isObject()) {
            fail(file, *transform, path, "\"transform\": expected an object");
            return;
        }
        // Each key is read on its own, so a bad rotation does not stop the position from being
        // read or checked.
        for (const auto& [key, value] : transform->members) {
            FieldReader reader(file, path, "\"" + key + "\" of the transform", {}, m_errors);
            Vec3 v;
            if (key != "position" && key != "rotation" && key != "scale") {
                reader.fail(value, "unknown key (position, rotation or scale)");
            } else if (FieldCodec<Vec3>::read(value, v, reader)) {
                if (key == "position")
                    object.transform().setLocalPosition(v);
                else if (key == "rotation")
                    object.transform().setLocalEulerAngles(v);
                else
                    object.transform().setLocalScale(v);
            }
        }
    }

    // Attaches the listed components in file order. An entry that is malformed or of unknown type
    // is reported and skipped, so the ones after it are still checked.
    void buildComponents(const JsonValue& list, SceneObject& object, const std::shared_ptr<Document>& doc) {
        if (!list.isArray()) {
            fail(doc->file, list, object.path(), "\"components\": expected a list");
            return;
        }
        for (const JsonValue& entry : list.items) {
            const JsonValue* typeName = entry.isObject() ? entry.find("type") : nullptr;
            if (!typeName || !typeName->isString()) {
                fail(doc->file, entry, object.path(),
                     "expected a component as {\"type\": NAME, \"fields\": {...}}");
                continue;
            }
            const TypeInfo* type = TypeRegistry::find(typeName->text);
            // The registry also holds types that are not components, so finding the name is not
            // enough.
            if (!type || type->kind != TypeKind::Component) {
                fail(doc->file, *typeName, object.path(),
                     "unknown component type \"" + typeName->text + "\"");
                continue;
            }
            // Attached before its fields are read, so references from other components can already
            // find it in the fill phase.
            Component& component = attach(object, *type);
            m_built.push_back({&component, entry.line, doc});
            // Bound by reference on purpose: the fill keeps the address of `value`, which would
            // dangle if this were a copy.
            for (const auto& [key, value] : entry.members) {
                if (key == "type") continue;
                if (key == "enabled") {
                    FieldReader reader(doc->file, object.path(), "\"enabled\" of " + type->name, {},
                                       m_errors);
                    bool enabled;
                    if (FieldCodec<bool>::read(value, enabled, reader)) component.setEnabled(enabled);
                } else if (key == "fields") {
                    // Queued and not read here, because a field may refer to an object further
                    // down the file.
                    m_fills.push_back({&component, type, &value, doc});
                } else {
                    fail(doc->file, value, object.path(),
                         "unknown key \"" + key + "\" on component " + type->name);
                }
            }
        }
    }

    Component& attach(SceneObject& object, const TypeInfo& type) {
        std::unique_ptr<Component> made = type.createComponent();
        // The reference is taken before the pointer is moved away; from then on the object owns
        // the component.
        Component& component = *made;
        object.attachComponent(std::move(made));
        return component;
    }

    // Works in three passes: look up every target, apply poses and queue component fields, then
    // rename. Bad entries are reported and left out of the later passes.
    void applyOverrides(const JsonValue& overrides, SceneObject& root, const std::shared_ptr<Document>& doc) {
        if (!overrides.isObject()) {
            fail(doc->file, overrides, root.path(), "\"overrides\": expected an object keyed by object path");
            return;
        }
        // Every path is looked up before any rename, so paths name objects as the prefab built them.
        std::vector<std::pair<SceneObject*, const JsonValue*>> targets;
        for (const auto& [path, entry] : overrides.members) {
            SceneObject* target = ReferenceScope{nullptr, &root}.find(path);
            if (!target) {
                fail(doc->file, entry, root.path(), "override: no object at \"" + path + "\" in the prefab");
            } else if (!entry.isObject()) {
                fail(doc->file, entry, target->path(), "override: expected an object");
            } else {
                targets.emplace_back(target, &entry);
            }
        }
        for (auto [target, entry] : targets) {
            // "name" passes as a known key here and is handled in the last pass.
            for (const auto& [key, value] : entry->members) {
                if (key == "components")
                    overrideComponents(value, *target, doc);
                else if (key != "name" && key != "active" && key != "layer" && key != "transform")
                    fail(doc->file, value, target->path(), "unknown key \"" + key + "\" in an override");
            }
            applyPose(*entry, *target, doc->file);
        }
        // Renaming last keeps the prefab's names in the messages above. The queued override fields
        // run later still, so their references must use the new names: a "Door" renamed to
        // "BackDoor" is found as "BackDoor".
        for (auto [target, entry] : targets) {
            if (const JsonValue* name = entry->find("name")) {
                FieldReader reader(doc->file, target->path(), "\"name\"", {}, m_errors);
                std::string value;
                if (readName(*name, value, reader)) target->setName(value);
            }
        }
    }

    // Queues the fields given for each type on the target. The prefab's own fills have already
    // run, so these land on top of them. They carry the overriding file's document, and references
    // resolve in that file's scope.
    void overrideComponents(const JsonValue& components, SceneObject& target,
                            const std::shared_ptr<Document>& doc) {
        if (!components.isObject()) {
            fail(doc->file, components, target.path(),
                 "override \"components\": expected an object keyed by type");
            return;
        }
        for (const auto& [typeName, fields] : components.members) {
            Component* component = nullptr;
            // Stops at the first component whose type name matches; a second one of the same type
            // on the object cannot be reached.
            for (int i = 0; i < target.componentCount() && !component; ++i)
                if (target.componentAt(i).typeName() == typeName) component = &target.componentAt(i);
            const TypeInfo* type = TypeRegistry::find(typeName);
            if (!component || !type) {
                fail(doc->file, fields, target.path(), "override: no " + typeName + " on this object");
                continue;
            }
            m_fills.push_back({component, type, &fields, doc});
        }
    }

    Scene& m_scene;
    int m_firstRoot;
    std::vector<std::string> m_errors;
    std::vector<PendingFill> m_fills;
    std::vector<BuiltComponent> m_built;
    // Files of the prefabs now being built, outermost first; empty while a scene's own objects are
    // built.
    std::vector<std::string> m_prefabStack;
    std::vector<std::shared_ptr<const PrefabDocument>> m_prefabs;
    // A stack: the back is built next.
    std::vector<WaitingObject> m_waiting;
};

}  // namespace

struct SceneBuild::Work {
    explicit Work(Scene& scene) : builder(scene) {}
    Builder builder;
    // Set only when the build read the file itself. The builder's queues point into it, so it must
    // not be replaced or cleared while building.
    std::optional<JsonValue> ownDocument;
    bool done = false;
};

// One check covers both a path that was not found and a file that could not be read or parsed,
// since each leaves ownDocument empty and its reason in `error`. The JSON is stored before begin()
// because begin() queues pointers into it.
SceneBuild::SceneBuild(Scene& scene, std::string_view resourcePath) : m_work(std::make_unique<Work>(scene)) {
    std::string error;
    auto filePath = Resources::findFile(resourcePath, error, {".scene"});
    std::string file = filePath ? Resources::displayName(*filePath) : std::string();
    if (filePath) m_work->ownDocument = readJsonFile(*filePath, file, error);
    if (!m_work->ownDocument) {
        m_work->builder.errors().push_back(error);
        m_work->done = true;
        return;
    }
    begin(scene, *m_work->ownDocument, file);
}

SceneBuild::SceneBuild(Scene& scene, const JsonValue& document, const std::string& file)
    : m_work(std::make_unique<Work>(scene)) {
    begin(scene, document, file);
}

// Defined here because destroying the unique_ptr needs the full definition of Work, which the
// header only declares.
SceneBuild::~SceneBuild() = default;

void SceneBuild::begin(Scene& scene, const JsonValue& document, const std::string& file) {
    Builder& builder = m_work->builder;
    // Done until proven otherwise, so each early return leaves a finished, failed build that
    // stepUntil() will not touch. It is cleared once the roots are queued.
    m_work->done = true;
    if (scene.isLive()) {
        builder.fail(file, document, {}, "cannot build into a live scene");
        return;
    }
    const JsonValue* objects = document.isObject() ? document.find("objects") : nullptr;
    if (!objects || !objects->isArray()) {
        builder.fail(file, document, {}, "expected a scene as {\"objects\": [...]}");
        return;
    }
    // An unknown key does not stop the build: the objects are still built to find their problems,
    // and the last step then undoes them.
    for (const auto& [key, value] : document.members)
        if (key != "objects") builder.fail(file, value, {}, "unknown key \"" + key + "\" in a scene");
    // With the scene set and no root, references resolve from the scene's roots.
    builder.queueRoots(*objects, std::make_shared<Document>(Document{file, {&scene, nullptr}, false}));
    m_work->done = false;
}

// The clock is read between pieces, so a large prefab instance, or the final fill and check, can
// run past the deadline. True means the build has ended, not that it succeeded.
bool SceneBuild::stepUntil(std::chrono::steady_clock::time_point deadline) {
    Work& work = *m_work;
    // At least one piece each time, so any budget gets there.
    do {
        if (work.done) return true;
        if (work.builder.hasWaiting()) {
            work.builder.buildNextWaiting();
        } else {
            // The result is not needed here, as failure shows through errors(). An empty object
            // list comes straight to this step.
            work.builder.finish();
            work.done = true;
        }
    } while (std::chrono::steady_clock::now() < deadline);
    return work.done;
}

void SceneBuild::finish() {
    // The clock cannot reach this deadline, so the loop ends only when the build is done.
    stepUntil(std::chrono::steady_clock::time_point::max());
}

bool SceneBuild::isDone() const {
    return m_work->done;
}

const std::vector<std::string>& SceneBuild::errors() const {
    return m_work->builder.errors();
}

std::vector<std::string> buildScene(Scene& scene, const JsonValue& document, const std::string& file) {
    SceneBuild build(scene, document, file);
    build.finish();
    return build.errors();
}

std::vector<std::string> buildSceneFile(Scene& scene, const std::string& filePath, const std::string& file) {
    std::string error;
    auto document = readJsonFile(filePath, file, error);
    // Nothing has been built at this point, so the scene is left as it was.
    if (!document) return {error};
    return buildScene(scene, *document, file);
}

std::vector<std::string> loadSceneResource(Scene& scene, std::string_view resourcePath) {
    SceneBuild build(scene, resourcePath);
    build.finish();
    return build.errors();
}

SceneObject* buildPrefab(Scene& scene, const PrefabDocument& prefab, std::vector<std::string>& errors) {
    Builder builder(scene);
    SceneObject* root = scene.isLive() ? nullptr : builder.buildPrefabRoot(prefab);
    // finish() still runs after this; with no new roots it removes nothing and returns false, so
    // the caller gets null and the message.
    if (scene.isLive()) builder.fail(prefab.file, prefab.root, {}, "cannot build into a live scene");
    bool ok = builder.finish();
    // Appended, so messages the caller already had are kept.
    errors.insert(errors.end(), builder.errors().begin(), builder.errors().end());
    return ok ? root : nullptr;
}

SceneObject* instantiatePrefab(std::string_view path, Transform* parent) {
    Runtime* runtime = parent ? &parent->object().runtime() : Runtime::current();
    if (!runtime) {
        log::error("Cannot instantiate \"", path, "\": there is no runtime");
        return nullptr;
    }
    std::string error;
    auto prefab = Resources::tryLoad<PrefabDocument>(path, error);
    if (!prefab) {
        log::error(error);
        return nullptr;
    }
    // Read before the staging scene is created so that it can be put back afterwards.
    Scene* active = runtime->activeScene();
    Scene& staging = runtime->createScene("Staging", std::string(path));
    runtime->setActiveScene(active);  // the staging scene must never become the active one
    std::vector<std::string> errors;
    SceneObject* root = buildPrefab(staging, *prefab, errors);
    for (const std::string& line : errors) log::error(line);
    // A null root means buildPrefab() has already removed its objects, so both branches are
    // skipped and only the staging scene is left to clean up.
    if (root && parent) {
        root->transform().setParent(parent, false);
    } else if (root) {
        // Core moves objects between scenes only by reparenting, so pass through a holder
        // in the active scene; it is inactive so nothing starts before the root lands.
        SceneObject& holder = runtime->createObject("");
        holder.setActive(false);
        root->transform().setParent(&holder.transform(), false);
        root->transform().setParent(nullptr, false);
        // Only after the root has left the holder, or it would be destroyed along with it.
        runtime->destroyNow(holder);
    }
    // Must come after the move, since the scene takes whatever is still in it along.
    runtime->destroyScene(staging);
    return root;
}

}  // namespace engine
