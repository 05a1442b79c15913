/*
 * Keeps each listener behind a shared pointer, so removal during a call only empties the entry,
 * and compact() erases it once the outermost invoke() is done. m_invoking counts nested calls;
 * erasing earlier would shift the indexes a running loop still uses.
 */
#include "engine/ui/callback_list.h"

#include <algorithm>

namespace engine {

CallbackList::Id CallbackList::add(std::function<void()> listener) {
    Id id = m_nextId++;
    m_entries.push_back({id, std::make_shared<std::function<void()>>(std::move(listener))});
    return id;
}

void CallbackList::remove(Id id) {
    for (Entry& e : m_entries)
        if (e.id == id) e.listener.reset();
    if (m_invoking == 0) compact();
}

void CallbackList::clear() {
    for (Entry& e : m_entries) e.listener.reset();
    if (m_invoking == 0) compact();
}

bool CallbackList::empty() const {
    return std::none_of(m_entries.begin(), m_entries.end(),
                        [](const Entry& e) { return e.listener != nullptr; });
}

void CallbackList::invoke() {
    ++m_invoking;
    // Fixed before the loop: with 3 entries, one added by a listener lands at index 3 and is not
    // reached.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        // Held here so a listener that removes itself, or adds others, stays valid while it runs.
        std::shared_ptr<std::function<void()>> listener = m_entries[i].listener;
        if (listener && *listener) (*listener)();
    }
    if (--m_invoking == 0) compact();
}

void CallbackList::compact() {
    std::erase_if(m_entries, [](const Entry& e) { return e.listener == nullptr; });
}

}  // namespace engine
