/*
 * Turns downloaded text and archives into typed records, checking types, sizes and required keys
 * on the way. For a bundle, the manifest first becomes unit sources that carry picture names, and
 * each name is then exchanged for a sprite of the atlas; the server's short answer has a reader of
 * its own. Each public reader builds its result in a local and hands it over as the last step, so
 * a false result leaves the caller's output as it was.
 */
#include "game/promotion/more_apps_bundle_format.h"

#include <climits>
#include <cmath>

namespace {

// The limits are inclusive: 64 units pass, 65 fail. Text length is counted in bytes, so an
// accented letter in UTF-8 uses two of the 512.
constexpr int kMaxUnits = 64;
constexpr int kMaxAdsPerUnit = 16;
constexpr size_t kMaxTextLength = 512;

// The first failure writes the error and its false travels up through every caller, so one bad
// value ends the whole read. Only references to the file name and error text are held, so both
// must outlive the reader.
class ManifestReader {
  public:
    ManifestReader(const std::string& file, std::string& error) : m_file(file), m_error(error) {}

    bool fail(const engine::JsonValue& where, const std::string& what) {
        m_error = m_file + ":" + std::to_string(where.line) + ": " + what;
        return false;
    }

    // An empty string passes, so callers that need content test for it themselves. When a key is
    // not required and is absent, the result is true and out keeps its value.
    bool text(const engine::JsonValue& object, const char* key, std::string& out, bool required = true) {
        const engine::JsonValue* value = object.find(key);
        if (!value) return !required || fail(object, std::string("needs \"") + key + "\"");
        if (!value->isString()) return fail(*value, std::string("\"") + key + "\" must be a string");
        if (value->text.size() > kMaxTextLength)
            return fail(*value,
                        std::string("\"") + key + "\" is longer than " + std::to_string(kMaxTextLength));
        out = value->text;
        return true;
    }

    bool ad(const engine::JsonValue& node, MoreAppsUnitSource& source) {
        if (!node.isObject()) return fail(node, "a full-screen advert must be an object");
        FullScreenAd ad;
        std::string picture;
        if (!text(node, "appId", ad.appId) || !text(node, "adSprite", picture) ||
            !text(node, "adName", ad.adName))
            return false;
        if (picture.empty()) return fail(node, "\"adSprite\" names no picture");
        // Both lists grow together, after the last check, so adPictureNames[i] belongs to
        // fullScreenAds[i]; readMoreAppsBundle pairs them by that index.
        source.unit.fullScreenAds.push_back(std::move(ad));
        source.adPictureNames.push_back(std::move(picture));
        return true;
    }

    // All ten strings must be present, but only "id" and "icon" must also be non-empty.
    // "fullScreenAds" may be left out, which gives a unit without adverts.
    bool unit(const engine::JsonValue& node, MoreAppsUnitSource& source) {
        if (!node.isObject()) return fail(node, "a unit must be an object");
        MoreAppsUnit& u = source.unit;
        if (!text(node, "id", u.id) || !text(node, "iosAppId", u.iosAppId) ||
            !text(node, "androidAppId", u.androidAppId) || !text(node, "titleEN", u.titleEN) ||
            !text(node, "titleES", u.titleES) || !text(node, "titleBR", u.titleBR) ||
            !text(node, "subtitleEN", u.subtitleEN) || !text(node, "subtitleES", u.subtitleES) ||
            !text(node, "subtitleBR", u.subtitleBR) || !text(node, "icon", source.iconName))
            return false;
        if (u.id.empty()) return fail(node, "\"id\" is empty");
        if (source.iconName.empty()) return fail(node, "\"icon\" names no picture");
        const engine::JsonValue* ads = node.find("fullScreenAds");
        if (!ads) return true;
        if (!ads->isArray()) return fail(*ads, "\"fullScreenAds\" must be an array");
        if (ads->items.size() > kMaxAdsPerUnit)
            return fail(*ads, "more than " + std::to_string(kMaxAdsPerUnit) + " full-screen adverts");
        for (const engine::JsonValue& item : ads->items)
            if (!ad(item, source)) return false;
        return true;
    }

    bool manifest(const engine::JsonValue& root, std::vector<MoreAppsUnitSource>& out) {
        if (!root.isObject()) return fail(root, "the manifest must be an object");
        const engine::JsonValue* format = root.find("format");
        // Only the exact format number is accepted, so a bundle of another layout is refused
        // instead of being half understood. A missing key has no line of its own, so the error
        // then points at the root.
        if (!format || !format->isNumber() || format->number != kMoreAppsBundleFormat)
            return fail(format ? *format : root,
                        "needs \"format\": " + std::to_string(kMoreAppsBundleFormat));
        const engine::JsonValue* units = root.find("units");
        if (!units || !units->isArray()) return fail(units ? *units : root, "needs a \"units\" array");
        // Checked before the vector is sized, so the manifest cannot ask for more than 64 entries.
        if (units->items.size() > kMaxUnits)
            return fail(*units, "more than " + std::to_string(kMaxUnits) + " units");
        std::vector<MoreAppsUnitSource> read(units->items.size());
        for (size_t i = 0; i < read.size(); ++i)
            if (!unit(units->items[i], read[i])) return false;
        out = std::move(read);
        return true;
    }

  private:
    const std::string& m_file;
    std::string& m_error;
};

}  // namespace

bool readMoreAppsManifest(const std::string& text, const std::string& file,
                          std::vector<MoreAppsUnitSource>& out, std::string& error) {
    auto root = engine::parseJson(text, file, error);
    // When parsing fails, the reader is never made and the parser's error stays.
    return root && ManifestReader(file, error).manifest(*root, out);
}

bool readMoreAppsBundle(const engine::BundleArchive& bundle, std::vector<MoreAppsUnit>& units,
                        std::shared_ptr<const engine::SpriteSheet>& pictures, std::string& error) {
    // Each entry is read only if the one before it was found, so testing the last covers all three
    // and no later read can replace the first error.
    auto manifestText = bundle.read("manifest.json", error);
    auto atlasText = manifestText ? bundle.read("atlas.json", error) : std::nullopt;
    auto atlasImage = atlasText ? bundle.read("atlas.png", error) : std::nullopt;
    if (!atlasImage) return false;
    std::vector<MoreAppsUnitSource> sources;
    if (!readMoreAppsManifest(*manifestText, "manifest.json", sources, error)) return false;
    auto sheet =
        engine::loadAtlasFromMemory("MoreAppsAssetBundle", *atlasText, *atlasImage, "atlas.json", error);
    if (!sheet) return false;
    // A name the atlas lacks fails the whole bundle, so no unit gets out with an empty picture.
    auto picture = [&](const std::string& name, std::shared_ptr<const engine::Sprite>& out) {
        out = sheet->find(name);
        if (!out) error = "manifest.json: the picture \"" + name + "\" is not in the atlas";
        return out != nullptr;
    };
    std::vector<MoreAppsUnit> read;
    for (MoreAppsUnitSource& source : sources) {
        if (!picture(source.iconName, source.unit.icon)) return false;
        for (size_t i = 0; i < source.adPictureNames.size(); ++i)
            if (!picture(source.adPictureNames[i], source.unit.fullScreenAds[i].adSprite)) return false;
        // Moved only after its icon and advert sprites are set, because the source's unit is not
        // usable afterwards.
        read.push_back(std::move(source.unit));
    }
    // Units and pictures are handed over together, with nothing between them that can fail,
    // because the sprites belong to this sheet.
    units = std::move(read);
    pictures = std::move(sheet);
    return true;
}

bool readMoreAppsInfo(const std::string& text, MoreAppsInfo& out, std::string& error) {
    auto root = engine::parseJson(text, "bundle information", error);
    if (!root) return false;
    auto fail = [&](const std::string& what) {
        error = "bundle information: " + what;
        return false;
    };
    if (!root->isObject()) return fail("is not an object");
    const engine::JsonValue* version = root->find("bundleversion");
    // 3 passes; 2.5 differs from its floor 2 and fails; 0 fails, which keeps 0 free to mean
    // nothing stored in AdBundleLoader. The upper bound comes before the cast below, since
    // converting a double that does not fit an int is undefined.
    if (!version || !version->isNumber() || version->number != std::floor(version->number) ||
        version->number < 1 || version->number > INT_MAX)
        return fail("\"bundleversion\" must be a whole number from 1");
    MoreAppsInfo info;
    info.bundleversion = static_cast<int>(version->number);
    // Each key is paired with the member it fills, so both get the same checks. Both are required
    // on either platform, as LoadBundle waits for bundlepathios even on Android.
    for (auto [key, field] : {std::pair{"bundlepathios", &MoreAppsInfo::bundlepathios},
                              std::pair{"bundlepathandroid", &MoreAppsInfo::bundlepathandroid}}) {
        const engine::JsonValue* path = root->find(key);
        if (!path || !path->isString() || path->text.empty())
            return fail(std::string("\"") + key + "\" must be a bundle address");
        info.*field = path->text;
    }
    out = std::move(info);
    return true;
}
