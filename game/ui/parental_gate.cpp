/*
 * Runs the grown-ups' lock puzzle. Show stores the caller's callback, empties the rings, draws a
 * colour and a count, and writes the instruction from them. Each tap then either lowers the
 * remaining count and fills the right lock's ring, or resets everything. When the count reaches
 * zero, taps are shut off and a timed sequence closes the window and afterwards runs the callback.
 * The three locks live in one array whose order also picks the colour word in the instruction.
 */
#include "game/ui/parental_gate.h"

#include "engine/automation/automation.h"
#include "engine/scene/scene.h"
#include "game/core/missing_part.h"
#include "game/ui/grown_ups.h"

using namespace engine;

namespace {

constexpr const char* kHighlightOpen = "<color=#9f6cfa>";
constexpr const char* kHighlightClose = "</color>";
constexpr float kFillSeconds = 0.3f;
constexpr float kCloseAfterSuccess = 0.4f;
constexpr float kCallbackAfterClose = 0.1f;

// Rows by language (English, Spanish, Portuguese); colour columns pink, yellow, green.
constexpr const char* kColorsText[3][3] = {
    {"pink", "yellow", "green"}, {"rosa", "amarillo", "verde"}, {"rosa", "amarelo", "verde"}};
// Each row is cut into four pieces around the colour word and the number; SetText puts them
// together in that order. The spaces belong to the pieces, so keep them when editing.
constexpr const char* kInstructionsText[3][4] = {
    {"Tap the ", " lock ", " times", " to continue"},
    {"Pulsa el candado ", " ", " veces", " para continuar"},
    {"Toque o cadeado ", " ", " vezes", " para continuar"},
};

// The result is the row in both text tables, so it has to follow their order. Any language without
// a row of its own falls back to English.
int languageRow(SupportedLanguage language) {
    switch (language) {
        case SupportedLanguage::Spanish:
            return 1;
        case SupportedLanguage::Portuguese:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

void ParentalGate::onCreate() {
    Weak<ParentalGate> self(this);
    // The fact is worked out each time it is asked for. It is null while the gate takes no taps,
    // and the weak reference makes it null too once the gate is gone.
    runtime().service<AutomationFacts>().set("parentalGate", [self]() -> nlohmann::json {
        if (!self || !self->tapAllowed()) return nullptr;
        return {{"color", self->m_selectedColor},
                {"taps", self->m_originalRemainingTaps},
                {"remaining", self->m_remainingTaps}};
    });
}

void ParentalGate::onDestroy() {
    runtime().service<AutomationFacts>().remove("parentalGate");
}

// The match is exact, capital letter included: "Pink" is found, "pink" is not. Null means no such
// lock.
ParentalGate::Lock* ParentalGate::lockOf(const std::string& color) {
    for (Lock& lock : m_locks)
        if (color == lock.color) return &lock;
    return nullptr;
}

void ParentalGate::fillTo(Lock& lock, float amount) {
    lock.fill.kill(false);
    // The lock holds a pointer to one of the gate's image members, so the ring is looked up on
    // this gate at the time of use.
    if (UiImage* ring = (this->*lock.progress).get())
        lock.fill = tween::fillAmount(*ring, amount, kFillSeconds).ease(Ease::InOutQuad);
}

void ParentalGate::Show(const std::string& reason, Callback onSuccess) {
    // A closing sequence left from an earlier success would otherwise shut the gate just opened
    // and run the new callback without a single tap.
    m_closing.kill(false);
    m_parentalGateReason = reason;
    m_onParentalGateSuccess = std::move(onSuccess);
    for (Lock& lock : m_locks) {
        lock.fill.kill(false);
        // Set at once rather than through fillTo, so the window does not open with old rings still
        // draining.
        if (UiImage* ring = (this->*lock.progress).get()) ring->setFillAmount(0);
    }
    m_parentalGateSuccees = false;
    // Comes before SetText, which reads the colour and count drawn here.
    SetChallenge();
    SetText();
    PopupUIManagerWindowBase::Show(true, 0);
}

void ParentalGate::SetChallenge() {
    // The upper bound is left out of the draw: the index is 0 to 2, and the count below is 3 or 4.
    m_selectedColor = m_locks[engine::random().range(0, 3)].color;
    m_remainingTaps = m_originalRemainingTaps = engine::random().range(3, 5);
}

void ParentalGate::SetText() {
    UiText* label = instructionsLabel.get();
    if (!label) return reportMissingPart(*this, "instructionsLabel");
    const int row = languageRow(GrownUps::Language());
    const Lock* lock = lockOf(m_selectedColor);
    // The lock's place in the array is the colour column, so m_locks and kColorsText must keep the
    // same order.
    const int column = lock ? static_cast<int>(lock - m_locks) : 0;
    const auto& pieces = kInstructionsText[row];
    // For Yellow and 4 in English this gives "Tap the yellow lock 4 times to continue", with
    // "yellow lock 4 times" in the highlight colour.
    label->text = std::string(pieces[0]) + kHighlightOpen + kColorsText[row][column] + pieces[1] +
                  std::to_string(m_originalRemainingTaps) + pieces[2] + kHighlightClose + pieces[3];
}

void ParentalGate::OnLockTap(const std::string& lockColor) {
    if (!isTapAllowed) return;
    if (lockColor == m_selectedColor) {
        // Lowered before the ring is filled, since HighlightLock works from the taps already made.
        --m_remainingTaps;
        CheckIfParentalGateSucceeded();
        HighlightLock(lockColor);
        GrownUps::Play(GrownUps::Clip::GateRight);
        return;
    }
    // A wrong lock empties all rings and restores the full count, but the colour and the count
    // asked for stay the same.
    for (Lock& lock : m_locks) fillTo(lock, 0);
    m_remainingTaps = m_originalRemainingTaps;
    GrownUps::Play(GrownUps::Clip::GateWrong);
}

void ParentalGate::HighlightLock(const std::string& lockColor) {
    Lock* lock = lockOf(lockColor);
    if (!lock || m_originalRemainingTaps <= 0) return;
    // With 4 taps asked for, the first leaves 3, so the ring goes to (4 - 3) / 4 = 0.25; the last
    // one fills it to 1.
    fillTo(*lock, static_cast<float>(m_originalRemainingTaps - m_remainingTaps) /
                      static_cast<float>(m_originalRemainingTaps));
}

void ParentalGate::CheckIfParentalGateSucceeded() {
    if (m_remainingTaps > 0) return;
    // Shut off first, so further taps during the closing pause cannot push the count below zero or
    // start a second closing.
    isTapAllowed = false;
    GrownUps::Play(GrownUps::Clip::GateSuccess);
    GrownUps::Post("ParentalGateSuccess", {{"GateReason", m_parentalGateReason}});
    m_parentalGateSuccees = true;
    Weak<ParentalGate> self(this);
    m_closing = tween::sequence();
    // The window closes 0.4 s after the last right tap and the callback runs 0.1 s later. Both
    // steps hold the gate weakly and do nothing if it is destroyed meanwhile.
    m_closing.appendInterval(kCloseAfterSuccess)
        .appendCallback([self] {
            if (self) self->Close(false, 0, true);
        })
        .appendInterval(kCallbackAfterClose)
        .appendCallback([self] {
            if (!self) return;
            // Taken out first: the success may open this gate again.
            Callback success = std::move(self->m_onParentalGateSuccess);
            // A moved-from function has no guaranteed state, so it is emptied outright. This has
            // to come before the call, or it would wipe a callback stored by a new Show.
            self->m_onParentalGateSuccess = nullptr;
            if (success) success();
        });
}

void ParentalGate::OnCloseButtonTap() {
    if (!isTapAllowed) return;
    isTapAllowed = false;
    GrownUps::Play(GrownUps::Clip::CloseWindow);
    GrownUps::Post("ParentalGateClosedByUser", {{"GateReason", m_parentalGateReason}});
    // The success callback is not run on this path; the next Show replaces it.
    Close(true, 0, false);
}

namespace {
const auto kParentalGateFields = registerComponent<ParentalGate>()
                                     .field("instructionsLabel", &ParentalGate::instructionsLabel)
                                     .field("pinkButtonProgress", &ParentalGate::pinkButtonProgress)
                                     .field("yellowButtonProgress", &ParentalGate::yellowButtonProgress)
                                     .field("greenButtonProgress", &ParentalGate::greenButtonProgress)
                                     .operation("OnLockTap", &ParentalGate::OnLockTap)
                                     .operation("OnCloseButtonTap", &ParentalGate::OnCloseButtonTap);
}  // namespace
