/*
 * Registers a name for each language with the engine's type registry and looks names up there, so
 * reading a scene and storing a preference share one spelling. Renaming an entry therefore makes
 * preferences stored under the old name stop matching.
 */
#include "game/localization/supported_language.h"

#include <typeinfo>

#include "engine/scene/scene.h"

namespace {

// The one list of names: scene files read it, and the kit stores the same names.
const bool kSupportedLanguageNames = engine::registerEnum<SupportedLanguage>({
    {"English", SupportedLanguage::English},
    {"Spanish", SupportedLanguage::Spanish},
    {"Portuguese", SupportedLanguage::Portuguese},
    {"Russian", SupportedLanguage::Russian},
    {"French", SupportedLanguage::French},
    {"Italian", SupportedLanguage::Italian},
    {"German", SupportedLanguage::German},
    {"Swedish", SupportedLanguage::Swedish},
    {"Korean", SupportedLanguage::Korean},
    {"Japanese", SupportedLanguage::Japanese},
    {"Chinese", SupportedLanguage::Chinese},
});

}  // namespace

std::string SupportedLanguageName(SupportedLanguage language) {
    // The registration runs as a static initialiser; a lookup made before it finds no enum and
    // gives an empty name.
    const engine::EnumInfo* names = engine::TypeRegistry::findEnum(typeid(SupportedLanguage));
    const std::string* name = names ? names->nameOf(static_cast<int64_t>(language)) : nullptr;
    return name ? *name : std::string();
}
