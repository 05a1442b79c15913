/*
 * Checks which URLs may be opened and that requests to open them are logged in order. The first
 * test only asks the filter; the second goes through openUrl and then drains the process-wide
 * request list.
 */
#include <gtest/gtest.h>

#include "engine/platform/platform.h"

using namespace engine;

namespace {

TEST(PlatformUrlTest, OnlyWebStoreAndMailSchemesAreOpenable) {
    // The scheme is compared without regard to case, something must follow it, and a space or line
    // break anywhere refuses the whole URL.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/more-apps", true},
        {"http://example.org", true},
        {"market://details?id=com.sunnystreet.town", true},
        {"mailto:hello@example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"MailTo:hello@example.org", true},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan#Intent;end", false},
        {"", false},
        {"https:", false},
        {"example.org", false},
        {"://example.org", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"httpsx://example.org", false},
    };
    for (auto [url, openable] : cases) EXPECT_EQ(isOpenableUrl(url), openable) << '"' << url << '"';
}

TEST(PlatformUrlTest, EveryRequestIsRecordedAndDrainedOnce) {
    setUrlRecordOnly(true);
    // Empties whatever earlier tests left, so the count of two below is exact.
    takeUrlRequests();
    EXPECT_TRUE(openUrl("https://example.org"));
    // A refused request is recorded as well, marked as not allowed.
    EXPECT_FALSE(openUrl("file:///etc/passwd"));
    std::vector<UrlRequest> requests = takeUrlRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, "https://example.org");
    EXPECT_TRUE(requests[0].allowed);
    EXPECT_EQ(requests[1].url, "file:///etc/passwd");
    EXPECT_FALSE(requests[1].allowed);
    EXPECT_TRUE(takeUrlRequests().empty());
}

}  // namespace
