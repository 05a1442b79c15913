// The more-apps bundle as this game packs it: a zip archive holding
//   manifest.json  {"format": 1, "units": [UNIT, ...]}
//   atlas.json     the pictures' regions (the art build's atlas description)
//   atlas.png      the pictures, packed
// UNIT: {"id", "iosAppId", "androidAppId", "titleEN", "titleES", "titleBR", "subtitleEN",
//        "subtitleES", "subtitleBR": strings (store ids may be empty), "icon": a picture name,
//        "fullScreenAds": [{"appId", "adSprite": a picture name, "adName"}]}
// A bundle's source folder has the same manifest as bundle.json, and each picture name is an
// SVG file in pictures/ (see `sunnystreet --pack-bundle`). Nothing in a bundle is trusted.
#pragma once

#include <string>
#include <vector>

#include "engine/bundle/bundle.h"
#include "engine/scene/json_reader.h"
#include "game/promotion/more_apps_content.h"

// A unit as written, before its pictures are found.
struct MoreAppsUnitSource {
    MoreAppsUnit unit;
    std::string iconName;
    std::vector<std::string> adPictureNames;  // one per full-screen advert
};

constexpr int kMoreAppsBundleFormat = 1;

// Reads a manifest; `file` names it in errors ("FILE:LINE: what").
bool readMoreAppsManifest(const std::string& text, const std::string& file,
                          std::vector<MoreAppsUnitSource>& out, std::string& error);

// Reads a whole bundle: its manifest, its atlas, and every picture the units name.
bool readMoreAppsBundle(const engine::BundleArchive& bundle, std::vector<MoreAppsUnit>& units,
                        std::shared_ptr<const engine::SpriteSheet>& pictures, std::string& error);

// Reads the bundle information the maker's server answers with.
bool readMoreAppsInfo(const std::string& text, MoreAppsInfo& out, std::string& error);
