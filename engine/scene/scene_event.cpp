/*
 * Reads, writes and runs lists of calls that name an operation on a component. Reading turns the
 * names into a pointer to the target component, checks the operation against the type registry and
 * converts the argument to the kind that operation declares. Running looks the operation up again
 * by its name, so the type has to be registered both when a call is read and when it is run.
 * Writing goes the other way, from the component back to an object path and a type name.
 */
#include "engine/scene/scene_event.h"

#include "engine/log/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/type_registry.h"

namespace engine {

// Runs the calls in list order. A call whose target is gone, or whose type or operation isn't
// registered, is skipped without a message, and the rest still run.
void SceneEvent::invoke() const {
    for (const SceneEventCall& call : calls) {
        Component* c = call.target.get();
        if (!c) continue;
        const TypeInfo* type = TypeRegistry::find(c->typeName());
        const OperationInfo* op = type ? type->findOperation(call.operation) : nullptr;
        if (op) op->call(type->ownerOf(*c), call.argument);
    }
}

namespace {
const char* argumentName(OperationInfo::Argument a) {
    switch (a) {
        case OperationInfo::Argument::None:
            return "no argument";
        case OperationInfo::Argument::Bool:
            return "true or false";
        case OperationInfo::Argument::Int:
            return "a whole number";
        case OperationInfo::Argument::Float:
            return "a number";
        case OperationInfo::Argument::String:
            return "a string";
    }
    return "?";
}

// The value is null when the call has no argument key; the message then uses the line of the call
// itself, passed as at.
bool readArgument(const JsonValue* value, OperationInfo::Argument kind, JsonValue& out, const JsonValue& at,
                  FieldReader& r) {
    using A = OperationInfo::Argument;
    // A missing argument and a written null are both fine here and leave out null, which write
    // then omits.
    if (kind == A::None) {
        if (value && !value->isNull()) return r.fail(*value, "this operation takes no argument");
        out = {};
        return true;
    }
    if (!value) return r.fail(at, std::string("this operation takes ") + argumentName(kind));
    bool ok = false;
    switch (kind) {
        case A::Bool: {
            bool b = false;
            ok = readBool(*value, b, r);
            out = JsonValue::fromBool(b);
            break;
        }
        case A::Int: {
            double d = 0;
            // The limits are those of a 32-bit integer, so that the cast to int below can hold the
            // result.
            ok = readInteger(*value, INT32_MIN, INT32_MAX, d, r);
            out = JsonValue::fromInteger(static_cast<int>(d));
            break;
        }
        case A::Float: {
            double d = 0;
            ok = readNumber(*value, d, r);
            // Rounds to float first, so the stored argument has float precision: 0.1 is kept as
            // about 0.10000000149.
            out = JsonValue::fromNumber(static_cast<float>(d));
            break;
        }
        case A::String: {
            std::string text;
            ok = readString(*value, text, r);
            out = JsonValue::fromString(std::move(text));
            break;
        }
        case A::None:
            break;
    }
    return ok;
}
}  // namespace

bool FieldCodec<SceneEvent>::read(const JsonValue& value, SceneEvent& out, FieldReader& r) {
    // Clearing first makes a null value mean an event without calls. When the read fails, out may
    // still hold the calls that passed.
    out.calls.clear();
    if (value.isNull()) return true;
    if (!value.isArray())
        return r.fail(value, std::string("expected a list of calls, got ") + value.describeType());
    bool ok = true;
    for (const JsonValue& item : value.items) {
        if (!item.isObject()) {
            // The call to fail stands before "&& ok" here and below: the other way round, the
            // first problem would keep later ones from being recorded.
            ok = r.fail(item, "a call is an object with \"target\", \"component\" and \"operation\"") && ok;
            continue;
        }
        for (const auto& [key, member] : item.members)
            if (key != "target" && key != "component" && key != "operation" && key != "argument")
                ok = r.fail(member, "unknown key \"" + key + "\" in a call") && ok;
        const JsonValue* target = item.find("target");
        const JsonValue* component = item.find("component");
        const JsonValue* operation = item.find("operation");
        if (!target || !component || !component->isString() || !operation || !operation->isString()) {
            ok = r.fail(item, "a call needs \"target\", \"component\" and \"operation\"") && ok;
            continue;
        }
        SceneObject* object = nullptr;
        if (!readObjectReference(*target, object, r)) {
            ok = false;
            continue;
        }
        const TypeInfo* type = TypeRegistry::find(component->text);
        // The registry also holds types that aren't components, so finding the name isn't enough.
        if (!type || type->kind != TypeKind::Component) {
            ok = r.fail(*component, "unknown component type \"" + component->text + "\"") && ok;
            continue;
        }
        Component* found = nullptr;
        // Takes the first component with that type name. If the reference gave no object, the loop
        // doesn't run and the error below is reported.
        for (int i = 0; object && i < object->componentCount() && !found; ++i)
            if (component->text == object->componentAt(i).typeName()) found = &object->componentAt(i);
        if (!found) {
            ok = r.fail(*target, "object \"" + target->text + "\" has no " + component->text) && ok;
            continue;
        }
        // Checked while reading, because invoke would pass over an unknown name silently.
        const OperationInfo* op = type->findOperation(operation->text);
        if (!op) {
            ok = r.fail(*operation, component->text + " has no operation \"" + operation->text + "\"") && ok;
            continue;
        }
        // The argument starts out null and is filled by readArgument; the call joins the list only
        // if that succeeds.
        SceneEventCall call{found, operation->text, {}};
        if (!readArgument(item.find("argument"), op->argument, call.argument, item, r)) {
            ok = false;
            continue;
        }
        out.calls.push_back(std::move(call));
    }
    return ok;
}

JsonValue FieldCodec<SceneEvent>::write(const SceneEvent& in) {
    JsonValue out = JsonValue::makeArray();
    for (const SceneEventCall& call : in.calls) {
        // A call whose target is gone is still written, with its operation and argument, but with
        // an empty component name.
        const Component* c = call.target.get();
        JsonValue item = JsonValue::makeObject({{"target", writeObjectPath(c ? &c->object() : nullptr)},
                                                {"component", JsonValue::fromString(c ? c->typeName() : "")},
                                                {"operation", JsonValue::fromString(call.operation)}});
        if (!call.argument.isNull()) item.members.push_back({"argument", call.argument});
        out.items.push_back(std::move(item));
    }
    return out;
}

}  // namespace engine
