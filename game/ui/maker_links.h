#pragma once

#include <string>

// The maker's pages that the grown-ups' buttons lead to, kept as settings in a data asset
// ("data/maker_links") rather than in code.
struct MakerLinks {
    std::string supportPage;
    std::string newsletterPage;
    // The help pages sit below this, at "help/", "ayuda/" or "ajuda/".
    std::string webSite;
    std::string facebookAppLink;
    std::string facebookPage;
    std::string twitterPage;
    std::string youtubeChannel;
    // Followed by the app id.
    std::string appStoreRatingLink;
    // An app's product page: followed by its id, then the maker's provider token and a
    // campaign tag naming where the parent found it.
    std::string appStoreProductLink;
    std::string appStoreProviderToken;
};

// The app's page in the Android store.
std::string AndroidStorePage(const std::string& appID);
