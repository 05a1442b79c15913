#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/localization/supported_language.h"

// The callbacks told of a language change, one per listening component, called in the order
// they subscribed. A listener may subscribe or leave while the list runs: one that leaves is
// not called again, one that joins waits for the next change. A listener destroyed without
// leaving is skipped.
class LanguageListeners {
  public:
    using Callback = std::function<void(SupportedLanguage)>;

    // Subscribing again replaces the listener's callback and keeps its place.
    void Add(engine::Component& listener, Callback callback);
    void Remove(const engine::Component& listener);
    bool empty() const;
    void Invoke(SupportedLanguage language);
    // " ---> Object (Type)\n" for each listener.
    std::string Describe() const;

  private:
    struct Entry {
        engine::Weak<engine::Component> listener;
        Callback callback;  // empty once removed while the list runs
    };
    void Compact();

    std::vector<Entry> m_entries;
    int m_invoking = 0;
};
