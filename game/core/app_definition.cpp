/*
 * Registers the app's identifiers as a data asset under the type name AppDefinition, with each
 * string bound to a field of the same name.
 */
#include "game/core/app_definition.h"

#include "engine/scene/scene.h"

namespace {
const auto kAppDefinitionFields = engine::registerDataAsset<AppDefinition>("AppDefinition")
                                      .field("appNameID", &AppDefinition::appNameID)
                                      .field("appNameString", &AppDefinition::appNameString)
                                      .field("appID", &AppDefinition::appID);
}  // namespace
