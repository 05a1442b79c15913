#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/atlas_loader.h"

// Where the current more-apps bundle is and which version it has, as the maker's server says.
struct MoreAppsInfo {
    int bundleversion = 0;  // 0: none known
    std::string bundlepathios;
    std::string bundlepathandroid;
};

// A full-screen advert picture for one promoted app.
struct FullScreenAd {
    std::string appId;
    std::shared_ptr<const engine::Sprite> adSprite;
    std::string adName;
};

// One promoted app of the bundle.
struct MoreAppsUnit {
    std::string id;
    std::string iosAppId;
    std::string androidAppId;
    std::string titleEN, titleES, titleBR;
    std::string subtitleEN, subtitleES, subtitleBR;
    std::shared_ptr<const engine::Sprite> icon;
    std::vector<FullScreenAd> fullScreenAds;
};
