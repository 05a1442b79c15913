/*
 * Builds the Android store address from an app id and registers the maker's link settings as a
 * data asset, binding each string of the struct to a field name.
 */
#include "game/ui/maker_links.h"

#include "engine/scene/scene.h"

std::string AndroidStorePage(const std::string& appID) {
    // The id is appended as it stands, without any check, so the caller passes it complete.
    return "market://details?id=" + appID;
}

namespace {
// The registering happens while this constant is initialised; nothing reads the constant itself. A
// new link needs its own entry here.
const auto kMakerLinksFields = engine::registerDataAsset<MakerLinks>("MakerLinks")
                                   .field("supportPage", &MakerLinks::supportPage)
                                   .field("newsletterPage", &MakerLinks::newsletterPage)
                                   .field("webSite", &MakerLinks::webSite)
                                   .field("facebookAppLink", &MakerLinks::facebookAppLink)
                                   .field("facebookPage", &MakerLinks::facebookPage)
                                   .field("twitterPage", &MakerLinks::twitterPage)
                                   .field("youtubeChannel", &MakerLinks::youtubeChannel)
                                   .field("appStoreRatingLink", &MakerLinks::appStoreRatingLink)
                                   .field("appStoreProductLink", &MakerLinks::appStoreProductLink)
                                   .field("appStoreProviderToken", &MakerLinks::appStoreProviderToken);
}  // namespace
