/*
 * Keeps started sounds in a ring of fixed size that record fills and drain empties. m_first is the
 * oldest entry and m_size the number held.
 */
#include "engine/audio/started_sounds.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {
constexpr size_t kReservedChars = 96;

// The same text as SceneObject::path(), written into storage that is already there.
void writePath(const SceneObject& object, std::string& out) {
    // Ancestors are written first: Child under Root gives Root/Child.
    if (object.parent()) {
        writePath(*object.parent(), out);
        out += '/';
    }
    out += object.name();
}
}  // namespace

StartedSoundLog::StartedSoundLog(int capacity) : m_ring(capacity) {
    for (StartedSound& s : m_ring) {
        s.clipName.reserve(kReservedChars);
        s.sourceObjectPath.reserve(kReservedChars);
    }
}

void StartedSoundLog::record(const AudioSource& source, const std::shared_ptr<const AudioClip>& clip,
                             bool loop) {
    const int capacity = static_cast<int>(m_ring.size());
    int slot;
    if (m_size < capacity) {
        slot = (m_first + m_size) % capacity;
        ++m_size;
    } else {
        // Full, so the oldest entry is overwritten. With a capacity of 256, the 257th sound lands
        // in slot 0 and m_first becomes 1, so drain reads slots 1 to 255, then 0.
        slot = m_first;
        m_first = (m_first + 1) % capacity;
    }
    StartedSound& entry = m_ring[slot];
    entry.clipName.assign(clip->name());
    entry.sourceObjectPath.clear();
    writePath(source.object(), entry.sourceObjectPath);
    entry.loop = loop;
    entry.source = &source;
    entry.clip = clip;
}

void StartedSoundLog::drain(std::vector<StartedSound>& out) {
    const int capacity = static_cast<int>(m_ring.size());
    // Copies rather than moves, so ring entries keep their string storage.
    for (int i = 0; i < m_size; ++i) out.push_back(m_ring[(m_first + i) % capacity]);
    m_first = 0;
    m_size = 0;
}

}  // namespace engine
