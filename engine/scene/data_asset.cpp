/*
 * Builds a data asset object from its JSON document. loadDataAsset reads and parses the file, then
 * hands the document to readDataAsset, which looks the type name up in TypeRegistry, creates an
 * object of that type and fills its fields in place.
 */
#include "engine/scene/data_asset.h"

#include "engine/scene/type_registry.h"

namespace engine {

std::shared_ptr<void> readDataAsset(const JsonValue& document, const std::string& file,
                                    const std::type_index* expected, std::vector<std::string>& errors) {
    auto fail = [&](const JsonValue& at, const std::string& what) {
        errors.push_back(contentError(file, at.line, {}, what));
        return nullptr;
    };
    if (!document.isObject()) return fail(document, "expected an object with \"type\" and \"fields\"");
    // Reported without returning, so a misspelt key and a bad type both show up in one pass.
    for (const auto& [key, value] : document.members)
        if (key != "type" && key != "fields") fail(value, "unknown key \"" + key + "\" in a data asset");
    const JsonValue* typeName = document.find("type");
    if (!typeName || !typeName->isString())
        return fail(typeName ? *typeName : document, "expected a \"type\" name");
    const TypeInfo* type = TypeRegistry::find(typeName->text);
    if (!type || type->kind != TypeKind::DataAsset)
        return fail(*typeName, "unknown data asset type \"" + typeName->text + "\"");
    // An exact match: a derived type is refused too, which matters because tryLoad later casts the
    // untyped pointer straight to the type asked for.
    if (expected && type->type != *expected) {
        const TypeInfo* wanted = TypeRegistry::find(*expected);
        return fail(*typeName, "expected a data asset of type " + (wanted ? wanted->name : std::string("?")) +
                                   ", found " + type->name);
    }
    std::shared_ptr<void> data = type->createData();
    // The caller's list may already hold lines, as when checkOne shares one across files, so the
    // list's growth is compared, not its emptiness.
    size_t before = errors.size();
    if (const JsonValue* fields = document.find("fields"))
        TypeRegistry::readFields(*type, data.get(), *fields, file, type->name, {}, errors);
    return errors.size() == before ? data : nullptr;
}

std::shared_ptr<const void> loadDataAsset(std::type_index type, const ResourceFile& file,
                                          std::string& error) {
    auto text = Resources::readText(file.filePath, file.displayName, error);
    if (!text) return nullptr;
    auto document = parseJson(*text, file.displayName, error);
    if (!document) return nullptr;
    std::vector<std::string> errors;
    auto data = readDataAsset(*document, file.displayName, &type, errors);
    // Several problems become one string with a line for each, and no newline at its end.
    for (const std::string& line : errors) error += (error.empty() ? "" : "\n") + line;
    return data;
}

}  // namespace engine
