/*
 * Plays the gate through simulated time and checks the drawn challenge, tap counting, sounds,
 * events, popup stack and success callback. Each scenario calls open() to pose a known colour and
 * count, taps locks by colour name, then steps the runtime so that ring fills and closing delays
 * can play out. Reading events() or sounds() also empties them, so open() reads both and later
 * expectations list only what the test itself caused.
 */
#include "game/ui/parental_gate.h"

#include <set>

#include "grown_ups_fixture.h"

using namespace engine;

namespace {

class ParentalGateTest : public grownupstest::GrownUpsTest {
  protected:
    // Opens the gate with this challenge in place of the drawn one.
    void open(const std::string& color, int taps) {
        // The callback counts its calls, which tells "not yet" from "once" and from "twice". The
        // loop below redraws until both values match, so asking for a pair the gate cannot draw,
        // such as 5 taps, would never return.
        gate->Show("Test", [this] { ++successes; });
        while (gate->selectedColor() != color || gate->originalRemainingTaps() != taps) gate->SetChallenge();
        // The text is set after the redraws so that the label describes the challenge finally
        // held.
        gate->SetText();
        // Time passes before the two reads below, so what the opening raises in its first half
        // second is dropped too.
        rt.stepSeconds(0.5);
        events();
        sounds();
    }
    // Any name other than Pink or Yellow reads the green ring, so a misspelt lock is not reported
    // here.
    float fill(const std::string& lock) {
        const auto& ring = lock == "Pink"     ? gate->pinkButtonProgress
                           : lock == "Yellow" ? gate->yellowButtonProgress
                                              : gate->greenButtonProgress;
        return ring->fillAmount();
    }
    int successes = 0;
};

TEST_F(ParentalGateTest, TheChallengeIsAColourAndThreeOrFourTaps) {
    std::set<std::string> colors;
    std::set<int> counts;
    // With 200 draws, a colour or count missing from the sets by chance is practically impossible,
    // so the exact comparisons below are stable.
    for (int i = 0; i < 200; ++i) {
        gate->SetChallenge();
        colors.insert(gate->selectedColor());
        counts.insert(gate->originalRemainingTaps());
        EXPECT_EQ(gate->remainingTaps(), gate->originalRemainingTaps());
    }
    EXPECT_EQ(colors, (std::set<std::string>{"Pink", "Yellow", "Green"}));
    EXPECT_EQ(counts, (std::set<int>{3, 4}));
}

TEST_F(ParentalGateTest, AWrongLockStartsTheCountAgain) {
    open("Green", 3);
    gate->OnLockTap("Green");
    gate->OnLockTap("Green");
    // The ring moves to its new value over time. Two taps of three should bring it to 2/3.
    rt.stepSeconds(0.4);
    EXPECT_NEAR(fill("Green"), 2.0f / 3, 1e-3);
    gate->OnLockTap("Pink");
    EXPECT_EQ(gate->remainingTaps(), 3);
    rt.stepSeconds(0.4);
    EXPECT_FLOAT_EQ(fill("Green"), 0);
    // If the wrong tap had kept the old progress, one tap would be left and the first of these
    // would open the gate. After the reset all three are needed.
    gate->OnLockTap("Green");
    gate->OnLockTap("Green");
    EXPECT_FALSE(gate->succeeded());
    gate->OnLockTap("Green");
    EXPECT_TRUE(gate->succeeded());
    std::vector<std::string> clips;
    // Six taps make seven clips: the final tap plays "success" ahead of its own "right".
    for (auto& [name, muted] : sounds()) clips.push_back(name);
    EXPECT_EQ(clips,
              (std::vector<std::string>{"right", "right", "wrong", "right", "right", "success", "right"}));
    rt.stepSeconds(0.6);
    EXPECT_EQ(successes, 1);
}

TEST_F(ParentalGateTest, SuccessClosesThePopupsUnderItThenRunsTheCallback) {
    under->Show("Under", "", "", {});
    open("Yellow", 4);
    EXPECT_EQ(ui->actualPopup(), gate);
    passGate();
    // Taps past the count, fast, change nothing once it has opened.
    gate->OnLockTap("Yellow");
    gate->OnLockTap("Pink");
    EXPECT_TRUE(gate->succeeded());
    // Exactly one event shows that the two extra taps did not report success again.
    auto sent = events();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["event"], "ParentalGateSuccess");
    EXPECT_EQ(sent[0]["data"], (nlohmann::json{{"GateReason", "Test"}}));

    // Counted from here, the gate is still up at 0.35 s, gone from the stack at 0.45 s, and the
    // callback has run by 0.55 s. The order matters: the callback must find no popup open.
    rt.stepSeconds(0.35);
    EXPECT_EQ(ui->actualPopup(), gate) << "the gate waits a moment on success";
    rt.stepSeconds(0.1);
    EXPECT_EQ(ui->actualPopup(), nullptr);
    EXPECT_EQ(successes, 0);
    rt.stepSeconds(0.1);
    EXPECT_EQ(successes, 1);
    rt.stepSeconds(0.5);
    EXPECT_FALSE(under->object().activeSelf());
    EXPECT_FALSE(gate->object().activeSelf());
    EXPECT_EQ(ui->showingBlurCount(), 0);
}

TEST_F(ParentalGateTest, TheCloseButtonBringsBackThePopupUnderItAndNeverSucceeds) {
    under->Show("Under", "", "", {});
    open("Pink", 3);
    gate->OnLockTap("Pink");
    gate->OnCloseButtonTap();
    gate->OnLockTap("Pink");  // closing: taps are ignored
    gate->OnLockTap("Pink");
    gate->OnCloseButtonTap();
    rt.stepSeconds(1);
    EXPECT_EQ(ui->actualPopup(), under);
    EXPECT_TRUE(under->object().activeSelf());
    EXPECT_FALSE(gate->object().activeSelf());
    EXPECT_EQ(successes, 0);
    // A single entry shows that the second close tap was ignored as well.
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"ParentalGateClosedByUser"}));
}

TEST_F(ParentalGateTest, EachOpeningStartsWithEmptyRingsAndANewCallback) {
    open("Green", 3);
    gate->OnLockTap("Green");
    rt.stepSeconds(0.4);
    gate->OnCloseButtonTap();
    rt.stepSeconds(0.5);
    // The same lock is used with another count, so a ring left at 1/3 or a count left from the
    // first opening would show up.
    open("Green", 4);
    EXPECT_FLOAT_EQ(fill("Green"), 0);
    EXPECT_EQ(gate->remainingTaps(), 4);
    passGate();
    rt.stepSeconds(0.6);
    // One success, not two: the callback of the opening that was closed never runs.
    EXPECT_EQ(successes, 1);
}

struct InstructionCase {
    std::vector<SupportedLanguage> languages;  // the kit's list; the first is current
    const char* color;
    int taps;
    const char* expected;
};

TEST_F(ParentalGateTest, TheInstructionNamesColourAndCountInTheLanguageWithTheHighlight) {
    using L = SupportedLanguage;
    // French has no wording of its own and expects the English sentence.
    const InstructionCase cases[] = {
        {{L::English}, "Green", 4, "Tap the <color=#9f6cfa>green lock 4 times</color> to continue"},
        {{L::Spanish},
         "Yellow",
         3,
         "Pulsa el candado <color=#9f6cfa>amarillo 3 veces</color> para continuar"},
        {{L::Portuguese}, "Pink", 3, "Toque o cadeado <color=#9f6cfa>rosa 3 vezes</color> para continuar"},
        {{L::French}, "Pink", 4, "Tap the <color=#9f6cfa>pink lock 4 times</color> to continue"},
    };
    for (const InstructionCase& c : cases) {
        SCOPED_TRACE(c.expected);
        // The language is switched before open(), because the label is written there. Index 0
        // selects the single entry of the list.
        manager->languageKit->supportedLanguages = c.languages;
        manager->languageKit->languageNum = 0;
        open(c.color, c.taps);
        EXPECT_EQ(gate->instructionsLabel->text, c.expected);
        gate->OnCloseButtonTap();
        rt.stepSeconds(0.5);
    }
}

}  // namespace
