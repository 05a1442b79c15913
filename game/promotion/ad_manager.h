#pragma once

// The entry point of the publisher's advertising package. This build carries no
// advertising: calls are dropped with a debug line and the game carries on at once.
class ADManager {
  public:
    static ADManager& Instance();

    void ShowBlackAd();
    // The age-verification side: its loading panel and its on-screen log.
    void HideLoadingPanel();
    void SetOnScreenLogVisible(bool visible);
};
