/*
 * Checks the list of other apps, the full-screen advert and the title's button against content
 * that the tests make themselves. The fixture wires the popups and an AdBundleLoader, then load()
 * gives that loader a set of units as if a bundle had arrived. The popups and the button take
 * their pictures, texts and store links from those units, and the route to a store page leads
 * through the parental gate. The platform, the screen, the language and the stored preferences
 * decide what is shown, so the tests set the ones they depend on first.
 */
#include <gtest/gtest.h>

#include "engine/platform/app_identity.h"
#include "engine/platform/platform_kind.h"
#include "game/core/game_manager.h"
#include "game/promotion/ad_bundle_loader.h"
#include "game/promotion/full_screen_popup.h"
#include "game/promotion/more_apps_ad.h"
#include "game/promotion/more_apps_button.h"
#include "game/promotion/more_apps_popup.h"
#include "grown_ups_fixture.h"

using namespace engine;

namespace {

// Carries a name and no image, since the name is all the tests use to tell which picture ended up
// where.
std::shared_ptr<const Sprite> picture(const std::string& name) {
    auto made = std::make_shared<Sprite>();
    made->name = name;
    return made;
}

// Derives the texts and pictures from the id, so expected values can be written by hand: "Farm"
// gives the title "Farm en", the subtitle "Farm sub en" and the icon "Farm_icon". Several adverts
// of one app share a picture name and differ in their advert names, poster0, poster1 and so on.
MoreAppsUnit app(const std::string& id, const std::string& androidId, const std::string& iosId,
                 int adverts = 1) {
    MoreAppsUnit unit;
    unit.id = id;
    unit.androidAppId = androidId;
    unit.iosAppId = iosId;
    unit.titleEN = id + " en", unit.titleES = id + " es", unit.titleBR = id + " br";
    unit.subtitleEN = id + " sub en", unit.subtitleES = id + " sub es", unit.subtitleBR = id + " sub br";
    unit.icon = picture(id + "_icon");
    for (int i = 0; i < adverts; ++i)
        unit.fullScreenAds.push_back({id, picture(id + "_poster"), "poster" + std::to_string(i)});
    return unit;
}

// The grown-ups' fixture with a more-apps loader whose content a test puts in place, the two
// popups with eight list slots, and the title's button.
class MoreAppsTest : public grownupstest::GrownUpsTest {
  protected:
    // The base is built with false and start() is called as the last step below, so the loader and
    // the popups are in place by then.
    MoreAppsTest() : GrownUpsTest(false) {
        // Changes a copy and swaps it in, which leaves the definition the fixture supplied as it
        // was. The name matches the unit id "Town", and that match is what makes a unit count as
        // this game's own.
        auto app = std::make_shared<AppDefinition>(*manager->appDefinition);
        app->appNameID = "Town";
        manager->appDefinition = app;
        loader = &manager->object().createChild("AdBundleLoader").addComponent<AdBundleLoader>();
        loader->appNameID = "Town";
        manager->adBundleLoader = loader;

        SceneObject& root = ui->object();
        list = &popup<MoreAppsPopup>(root, "MoreApps");
        list->links.value = links();
        SceneObject& view = element(list->object(), "View");
        view.addComponent<ScrollRect>();
        SceneObject& content = element(view, "Ads");
        list->adsGroup = content.getComponent<RectTransform>();
        view.getComponent<ScrollRect>()->content = list->adsGroup;
        // The order of creation is the order of the ads vector, and units fill slots by their
        // position: the first unit goes to ads[0], the second to ads[1].
        for (int i = 0; i < 8; ++i) {
            SceneObject& slot = element(content, "Slot");
            auto& ad = slot.addComponent<MoreAppsAd>();
            ad.icon = &element(slot, "Icon").addComponent<UiImage>();
            ad.newBadge = &element(slot, "New");
            ad.title = &element(slot, "Title").addComponent<UiText>();
            ad.subtitle = &element(slot, "Subtitle").addComponent<UiText>();
            ads.push_back(&ad);
        }
        // The landscape fields alone are filled, here and for the advert below, so a test that
        // opens a popup through the controller needs a landscape screen.
        ui->moreAppsPopupLandscape = list;

        advert = &popup<FullScreenPopup>(root, "FullScreen");
        advert->image = &element(advert->object(), "Image").addComponent<UiImage>();
        advert->icon = &element(advert->object(), "Icon").addComponent<UiImage>();
        advert->titleLabel = &element(advert->object(), "Title").addComponent<UiText>();
        advert->subtitleLabel = &element(advert->object(), "Subtitle").addComponent<UiText>();
        advert->links.value = links();
        ui->fullScreenPopupLandscape = advert;
        start();
    }
    // The screen is global state that the sizing test changes, so it is put back for the tests
    // that run afterwards.
    ~MoreAppsTest() override { screen() = m_savedScreen; }

    // Adds a new bundle object on each call and points the loader at it. A test can therefore load
    // again to replace the content, though the earlier object stays in the scene.
    void load(std::vector<MoreAppsUnit> units) {
        auto& content =
            loader->object().createChild("MoreAppsAssetBundle").addComponent<MoreAppsAssetBundle>();
        content.moreAppsUnits = std::move(units);
        loader->loadedMoreAppsAssetBundle = &content;
        loader->isAdBundleLoaded = true;
    }
    // Gives the ids in slot order, so comparing the result checks the order as well as which apps
    // are shown.
    std::vector<std::string> shownSlots() const {
        std::vector<std::string> ids;
        for (MoreAppsAd* ad : ads)
            if (ad->object().activeSelf()) ids.push_back(ad->Id);
        return ids;
    }
    // The app version is part of the key, so a new version starts counting from nothing. For
    // version 1.2 the key for Farm would be FullScreenAd_1.2_Farm.
    static std::string counter(const std::string& id) {
        return std::string("FullScreenAd_") + appVersion() + "_" + id;
    }

    AdBundleLoader* loader = nullptr;
    MoreAppsPopup* list = nullptr;
    std::vector<MoreAppsAd*> ads;
    FullScreenPopup* advert = nullptr;

  private:
    // Takes its value before the constructor's body runs, so it holds the screen as it was before
    // this fixture or a test could change it.
    Screen m_savedScreen = screen();
};

TEST_F(MoreAppsTest, WithoutContentNeitherPopupOpens) {
    ui->ShowMoreApps();
    advert->Show();
    rt.stepFrames(2);
    EXPECT_EQ(ui->actualPopup(), nullptr);
    EXPECT_FALSE(list->object().activeSelf());
    EXPECT_FALSE(advert->object().activeSelf());
}

TEST_F(MoreAppsTest, TheListSkipsThisGameAndAppsWithoutAStoreIdOnThePlatform) {
    struct Case {
        std::optional<PlatformKind> platform;
        std::vector<std::string> shown;
    };
    // "Bakery" has no Android id; "Odd" has ids a link must not carry.
    const Case cases[] = {{PlatformKind::Android, {"Farm", "Zoo"}},
                          {PlatformKind::IOS, {"Farm", "Bakery", "Zoo"}},
                          {std::nullopt, {"Farm", "Bakery", "Zoo", "Odd"}}};
    for (const Case& c : cases) {
        // A case without a platform is posed as Other, where no store id is asked for, so even
        // "Odd" is listed.
        posePlatformKind(c.platform.value_or(PlatformKind::Other));
        // On Android, "Odd" drops out because its id contains an ampersand, which would add a
        // parameter to the link. On iOS it drops out because 12ab is not a plain number.
        load({app("Town", "org.test.town", "1"), app("Farm", "org.test.farm", "100"),
              app("Bakery", "", "200"), app("Zoo", "org.test.zoo", "300"),
              app("Odd", "x&referrer=evil", "12ab")});
        list->LoadAds();
        EXPECT_EQ(shownSlots(), c.shown);
        // A skipped unit leaves its slot hidden and the next one does not move up, so Farm sits in
        // ads[1] here.
        EXPECT_FALSE(ads[0]->object().activeSelf()) << "this game's own slot";
        for (MoreAppsAd* ad : ads) {
            if (!ad->object().activeSelf()) continue;
            // The badge belongs to the first unit, Town, whose slot is hidden, so none of the
            // visible slots may show one.
            EXPECT_FALSE(ad->newBadge->activeSelf()) << "only the first unit's is new";
        }
    }
}

TEST_F(MoreAppsTest, ASlotShowsItsAppInTheLanguageAndLinksToItsStorePage) {
    struct Case {
        PlatformKind platform;
        SupportedLanguage language;
        std::string title, subtitle, link;
    };
    // The Android link holds the package id alone. The iOS link holds the numeric id, 100, and
    // ends with the popup's name and this game's name, "Town", which comes from the fixture.
    const Case cases[] = {
        {PlatformKind::Android, SupportedLanguage::English, "Farm en", "Farm sub en",
         "market://details?id=org.test.farm"},
        {PlatformKind::Android, SupportedLanguage::Spanish, "Farm es", "Farm sub es",
         "market://details?id=org.test.farm"},
        {PlatformKind::IOS, SupportedLanguage::Portuguese, "Farm br", "Farm sub br",
         "https://apps.test/app/id100?pt=123&ct=MoreAppsPopup-Town"},
        // A language the catalogue lacks leaves the scene's labels.
        {PlatformKind::Android, SupportedLanguage::French, "scene", "scene sub",
         "market://details?id=org.test.farm"},
    };
    for (const Case& c : cases) {
        posePlatformKind(c.platform);
        // With one supported language and the index at 0, that language is the current one.
        manager->languageKit->supportedLanguages = {c.language};
        manager->languageKit->languageNum = 0;
        // Puts the scene's labels back before each case. Otherwise the French case would find the
        // Portuguese texts of the case before it and could not show that the labels are left
        // alone.
        ads[0]->title->text = "scene";
        ads[0]->subtitle->text = "scene sub";
        load({app("Farm", "org.test.farm", "100")});
        list->LoadAds();
        EXPECT_EQ(ads[0]->title->text, c.title);
        EXPECT_EQ(ads[0]->subtitle->text, c.subtitle);
        EXPECT_EQ(ads[0]->AppLink, c.link);
        EXPECT_EQ(ads[0]->icon->sprite->name, "Farm_icon");
        EXPECT_TRUE(ads[0]->newBadge->activeSelf());
    }
}

TEST_F(MoreAppsTest, TheContentIsSizedForTheShownSlots) {
    struct Case {
        int width, height, shown;
        Vec2 size;
    };
    // In landscape, three slots make a row: 860 for the first and 820 for each further one. Seven
    // slots need three rows, 860 + 2 * 820 = 2500. With no slots the height stays at that of one
    // row.
    const Case cases[] = {{1920, 1080, 1, {1900, 860}},  {1920, 1080, 3, {1900, 860}},
                          {1920, 1080, 4, {1900, 1680}}, {1920, 1080, 7, {1900, 2500}},
                          {1080, 1920, 7, {1120, 2920}}, {1920, 1080, 0, {1900, 860}}};
    for (const Case& c : cases) {
        screen().width = c.width;
        screen().height = c.height;
        // Switches the slots directly instead of loading units, so the sizing is tested apart from
        // the filtering.
        for (size_t i = 0; i < ads.size(); ++i) ads[i]->object().setActive(static_cast<int>(i) < c.shown);
        list->CalculateScrollBounds();
        EXPECT_EQ(list->adsGroup->sizeDelta.x, c.size.x) << c.shown;
        EXPECT_EQ(list->adsGroup->sizeDelta.y, c.size.y) << c.shown;
    }
}

TEST_F(MoreAppsTest, TwoAppsInLandscapeShareOneCentredRow) {
    posePlatformKind(PlatformKind::Android);
    load({app("Farm", "org.test.farm", ""), app("Zoo", "org.test.zoo", "")});
    list->LoadAds();
    const Vec2 first = ads[0]->object().getComponent<RectTransform>()->anchoredPosition;
    const Vec2 second = ads[1]->object().getComponent<RectTransform>()->anchoredPosition;
    EXPECT_FLOAT_EQ(first.y, second.y);
    // Opposite x values put the middle of the pair at zero, which is what centres the row.
    EXPECT_FLOAT_EQ(first.x, -second.x);
}

TEST_F(MoreAppsTest, ATappedAppOpensItsStorePageOnlyAfterTheGate) {
    posePlatformKind(PlatformKind::Android);
    load({app("Town", "org.test.town", ""), app("Farm", "org.test.farm", "")});
    ui->ShowMoreApps();
    rt.stepSeconds(0.5);
    ASSERT_EQ(ui->actualPopup(), list);
    // Reading the events also empties them, so this call drops what opening the popup posted and
    // the later check sees the tap alone.
    events();
    // Slot 0 belongs to this game and is hidden, so Farm is the second slot.
    ads[1]->OnTap();
    EXPECT_EQ(ui->actualPopup(), gate);
    EXPECT_TRUE(urls().empty());
    const std::vector<nlohmann::json> posted = events();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["event"], "TapOnMoreAppsAd");
    EXPECT_EQ(posted[0]["data"], (nlohmann::json{{"SelectedAd", "Farm"}}));
    // Until this point the tap has been reported but no address opened; passing the gate is what
    // releases the link.
    passGate();
    rt.stepSeconds(1);
    EXPECT_EQ(urls(), std::vector<std::string>{"market://details?id=org.test.farm"});
    EXPECT_EQ(ui->actualPopup(), nullptr) << "the gate's success closes the list under it";
}

TEST_F(MoreAppsTest, TapsOnTheListWhileItClosesDoNothing) {
    posePlatformKind(PlatformKind::Android);
    load({app("Farm", "org.test.farm", "")});
    ui->ShowMoreApps();
    rt.stepSeconds(0.5);
    list->OnTapCloseButton();
    ads[0]->OnTap();
    // A second close during the closing animation has to be ignored too. The blur count must
    // return to exactly zero, one removal for one opening.
    list->OnTapCloseButton();
    rt.stepSeconds(0.5);
    EXPECT_EQ(ui->actualPopup(), nullptr);
    EXPECT_EQ(ui->showingBlurCount(), 0);
    EXPECT_FALSE(gate->object().activeSelf());
}

TEST_F(MoreAppsTest, TheFullScreenAdvertIsTakenOnceAndCounted) {
    posePlatformKind(PlatformKind::Android);
    load({app("Town", "org.test.town", ""), app("Farm", "org.test.farm", "", 2),
          app("Zoo", "org.test.zoo", "")});
    advert->Show();
    rt.stepSeconds(0.5);
    ASSERT_EQ(ui->actualPopup(), advert);
    // Town comes first in the bundle but is this game, so the advert goes to the next unit.
    EXPECT_EQ(advert->fullScreenAd().appId, "Farm");
    EXPECT_EQ(advert->icon->sprite->name, "Farm_icon");
    EXPECT_EQ(advert->image->sprite->name, "Farm_poster");
    EXPECT_EQ(advert->titleLabel->text, "Farm en");
    EXPECT_EQ(advert->adLink(), "market://details?id=org.test.farm");
    // Showing the advert is what counts it, and the count is kept in the preferences under the
    // app's versioned key.
    EXPECT_EQ(prefs().getInt(counter("Farm")), 1);
    events();
    advert->OnTapCloseButton();
    // The second tap arrives while the popup is closing and must not post another event, hence the
    // single event expected below.
    advert->OnTapCloseButton();
    const std::vector<nlohmann::json> posted = events();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["event"], "Popup_CloseButton");
    // Farm has two adverts, so the expected text takes the name from the advert actually shown,
    // for example "Farm - Version: poster0".
    EXPECT_EQ(posted[0]["data"]["AdVersion"], "Farm - Version: " + advert->fullScreenAd().adName);
    rt.stepSeconds(0.5);
    advert->Show();  // the same advert again: not counted twice in one run
    EXPECT_EQ(prefs().getInt(counter("Farm")), 1);
    EXPECT_EQ(ui->actualPopup(), advert);
}

TEST_F(MoreAppsTest, AfterTheStoreThatAppIsNeverAdvertisedAgainInThisVersion) {
    posePlatformKind(PlatformKind::Android);
    load({app("Farm", "org.test.farm", ""), app("Zoo", "org.test.zoo", "")});
    advert->Show();
    rt.stepSeconds(0.5);
    events();
    advert->OnTapDownloadButton();
    EXPECT_EQ(eventNames(), std::vector<std::string>{"Popup_DownloadButton"});
    EXPECT_TRUE(urls().empty());
    passGate();
    rt.stepSeconds(1);
    EXPECT_EQ(urls(), std::vector<std::string>{"market://details?id=org.test.farm"});
    // The marker is written to the same preference as the number of showings and replaces it, so
    // one lookup tells the loader both things. That is why the next request gets Zoo.
    EXPECT_EQ(prefs().getInt(counter("Farm")), AdBundleLoader::kParentWentToStore);
    EXPECT_EQ(ui->actualPopup(), nullptr);
    EXPECT_EQ(loader->GetFullScreenAd().appId, "Zoo");
}

TEST_F(MoreAppsTest, WithNoAdvertsLeftTheFullScreenPopupStaysShutAndTriesAgainLater) {
    load({app("Town", "org.test.town", ""), app("Farm", "org.test.farm", "")});
    // Six showings use up an app's adverts for this version. With 5 stored there is one showing
    // left, which raises the count to 6.
    prefs().setInt(counter("Farm"), 6);
    advert->Show();
    rt.stepFrames(2);
    EXPECT_EQ(ui->actualPopup(), nullptr);
    EXPECT_FALSE(advert->isAdLoaded());
    prefs().setInt(counter("Farm"), 5);
    // The first Show found nothing and left no advert loaded, so this one asks the loader again
    // and sees the lowered count.
    advert->Show();
    rt.stepFrames(2);
    EXPECT_EQ(ui->actualPopup(), advert);
    EXPECT_EQ(prefs().getInt(counter("Farm")), 6);
}

TEST_F(MoreAppsTest, TheStartRotationOpensTheListAndTheAdvert) {
    load({app("Farm", "org.test.farm", "")});
    struct Case {
        int last;
        bool rated;
        PopupUIManagerWindowBase* shown;
    };
    // After 1 comes the list and after 2 the advert. The case with 0 marks the present version as
    // rated, and the rotation then goes to the list.
    const Case cases[] = {{1, false, list}, {2, false, advert}, {0, true, list}};
    for (const Case& c : cases) {
        // The preferences are written afresh for each case, so what the previous popup stored
        // cannot decide the next one.
        prefs().setInt("ApplicationSessions", 2);
        prefs().setInt("LastPopupShowed", c.last);
        prefs().setString(RateThisApp::kLastRateVersionKey, c.rated ? appVersion() : "");
        ui->ShowStartPopup();
        rt.stepSeconds(0.5);
        EXPECT_EQ(ui->actualPopup(), c.shown) << c.last;
        // The popup has to be closed and its animation finished before the next case, or the
        // controller would still hold it as the current one.
        ui->actualPopup()->Close(false, 0, false);
        rt.stepSeconds(0.5);
    }
}

// The title's button: shown on the title once there is something to advertise.
class MoreAppsButtonTest : public MoreAppsTest {
  protected:
    // The button component sits on the root and not on the canvas it shows, so it can go on
    // waiting for content while the canvas is off. The closing frame lets it start before a test
    // changes the game state.
    MoreAppsButtonTest() {
        SceneObject& root = element(ui->object(), "MoreAppsButton");
        SceneObject& canvas = element(root, "Canvas");
        SceneObject& group = element(canvas, "Group");
        SceneObject& icon = element(group, "Icon");
        canvas.setActive(false);
        button = &root.addComponent<MoreAppsButton>();
        button->moreAppsButtonCanvas = &canvas;
        button->moreAppsButtonGroup = group.getComponent<RectTransform>();
        button->iconTransform = icon.getComponent<RectTransform>();
        button->iconImage = &icon.addComponent<UiImage>();
        rt.stepFrames(1);
    }
    float groupY() const { return button->moreAppsButtonGroup->anchoredPosition.y; }
    // Looks at the whole chain of parents, so it is also false when the root has been switched off
    // and the canvas itself has not.
    bool canvasShown() const { return button->moreAppsButtonCanvas->activeInHierarchy(); }
    MoreAppsButton* button = nullptr;
};

TEST_F(MoreAppsButtonTest, ItWaitsForContentThenSlidesInAndWiggles) {
    manager->SetGameState(GameState::GameTitle);
    // Three seconds is longer than the 1.5 second wait, so a button that ignored the missing
    // content would be visible by now.
    rt.stepSeconds(3);
    EXPECT_FALSE(canvasShown());
    load({app("Town", "org.test.town", ""), app("Farm", "org.test.farm", "")});
    rt.stepFrames(1);
    EXPECT_TRUE(canvasShown());
    EXPECT_EQ(button->iconImage->sprite->name, "Farm_icon");
    EXPECT_FLOAT_EQ(groupY(), MoreAppsButton::kHiddenY);
    rt.stepSeconds(1.45);
    EXPECT_FLOAT_EQ(groupY(), MoreAppsButton::kHiddenY) << "it waits 1.5 s";
    // 1.95 seconds after the content came, the wait and the slide are both over.
    rt.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(groupY(), 0);
    rt.stepSeconds(1.2);  // 3.15 s after showing: the wiggle is under way
    EXPECT_NE(button->iconTransform->transform().localScale().x, 1);
    rt.stepSeconds(1);
    EXPECT_FLOAT_EQ(button->iconTransform->transform().localScale().x, 1);
    EXPECT_NEAR(button->iconTransform->transform().localEulerAngles().z, 0, 1e-3);

    // Play hides it; back on the title it comes in again, quicker.
    manager->SetGameState(GameState::Playing);
    // Checked without stepping a frame, so the button has to switch off in the state change
    // itself.
    EXPECT_FALSE(button->object().activeSelf());
    manager->SetGameState(GameState::GameTitle);
    // Shorter than the first wait of 1.5 seconds, so the group can be in place only if that wait
    // is cut on a return to the title.
    rt.stepSeconds(0.65);
    EXPECT_FLOAT_EQ(groupY(), 0);
}

TEST_F(MoreAppsButtonTest, ABundleOfOnlyThisGameShowsNoButton) {
    // The content is there before the title is shown, so the button stays away because it has no
    // other app to advertise, not because it is still waiting.
    load({app("Town", "org.test.town", "")});
    manager->SetGameState(GameState::GameTitle);
    rt.stepSeconds(3);
    EXPECT_FALSE(canvasShown());
    EXPECT_FALSE(button->isAdLoaded());
}

TEST_F(MoreAppsButtonTest, LeavingTheTitleBeforeTheContentArrivesKeepsItHidden) {
    manager->SetGameState(GameState::GameTitle);
    rt.stepFrames(2);
    // The button was already waiting when the title was left, so content that turns up afterwards
    // must not bring it in over the introduction.
    manager->SetGameState(GameState::Intro);
    load({app("Farm", "org.test.farm", "")});
    rt.stepSeconds(2);
    EXPECT_FALSE(canvasShown());
}

}  // namespace
