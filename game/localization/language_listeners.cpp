/*
 * Keeps weakly held listeners in the order they joined and lets the list change while it is being
 * run. Removal only blanks the callback; blank and dead entries are erased once no Invoke is under
 * way, so the indexes of a running loop stay valid.
 */
#include "game/localization/language_listeners.h"

#include <algorithm>

// A blanked entry is not reused, so a listener that leaves and joins again during a run goes to
// the end of the list.
void LanguageListeners::Add(engine::Component& listener, Callback callback) {
    for (Entry& e : m_entries)
        if (e.callback && e.listener == &listener) {
            e.callback = std::move(callback);
            return;
        }
    m_entries.push_back({&listener, std::move(callback)});
}

void LanguageListeners::Remove(const engine::Component& listener) {
    for (Entry& e : m_entries)
        if (e.listener == &listener) e.callback = nullptr;
    if (m_invoking == 0) Compact();
}

bool LanguageListeners::empty() const {
    return std::none_of(m_entries.begin(), m_entries.end(),
                        [](const Entry& e) { return e.callback && e.listener; });
}

void LanguageListeners::Invoke(SupportedLanguage language) {
    ++m_invoking;
    // Fixed before the loop: with 3 entries at the start, one added by a callback lands at index 3
    // and this run does not reach it.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied: the callback may remove itself, or grow the list, while it runs.
        Entry entry = m_entries[i];
        if (entry.callback && entry.listener) entry.callback(language);
    }
    // Only the outermost run compacts. Erasing at the end of a nested one would shift entries
    // under the outer loop.
    if (--m_invoking == 0) Compact();
}

std::string LanguageListeners::Describe() const {
    std::string text;
    for (const Entry& e : m_entries) {
        engine::Component* listener = e.listener.get();
        if (!e.callback || !listener) continue;
        text += " ---> " + listener->object().name() + " (" + listener->typeName() + ")\n";
    }
    return text;
}

void LanguageListeners::Compact() {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& e) { return !e.callback || !e.listener; }),
                    m_entries.end());
}
