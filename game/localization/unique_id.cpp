/*
 * Gives an object a random identifier in the usual dashed GUID form. One is made whenever the
 * component is constructed, and the registered guid field lets loaded data replace it.
 */
#include "game/localization/unique_id.h"

#include "engine/scene/scene.h"

UniqueID::UniqueID() : guid(NewGUID()) {}

std::string UniqueID::NewGUID() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // The index counts digits, not characters: 32 digits and 4 dashes make 36 characters,
        // grouped 8-4-4-4-12.
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        uint32_t digit = engine::random().nextU32() & 0xF;
        if (i == 12) digit = 4;                    // version 4: random
        // Keeps two random bits under a fixed top bit, so the digit is 8, 9, a or b: 7 gives 0x8 |
        // 0x3 = 0xb.
        if (i == 16) digit = 0x8 | (digit & 0x3);  // the standard variant
        id += kHex[digit];
    }
    return id;
}

UniqueID& UniqueIDEx::GetOrAddUniqueID(engine::SceneObject& object) {
    if (UniqueID* existing = object.getComponent<UniqueID>()) return *existing;
    return object.addComponent<UniqueID>();
}

namespace {
const auto kUniqueIDFields = engine::registerComponent<UniqueID>().field("guid", &UniqueID::guid);
}  // namespace
