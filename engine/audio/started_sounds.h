#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/tracked.h"

namespace engine {

class AudioClip;
class AudioSource;

// One play() or playOneShot(), as the game driver sees it.
struct StartedSound {
    std::string clipName;
    std::string sourceObjectPath;
    bool loop = false;
    Weak<const AudioSource> source;       // empty once the source is destroyed
    std::weak_ptr<const AudioClip> clip;  // empty once nothing holds the clip
};

// What the game driver reports for a started sound. By default the clip's asset name and
// the path of the source's object; a game may name them in its own vocabulary instead.
struct StartedSoundLabels {
    std::string clip;
    std::string channel;
};
// Gets the source and clip (null when gone) and the default labels, which it may overwrite.
using StartedSoundNamer =
    std::function<void(const AudioSource* source, const AudioClip* clip, StartedSoundLabels& labels)>;

// The newest started sounds, oldest dropped first once full. Entries keep their string
// storage, so recording a sound does not allocate once warmed up.
class StartedSoundLog {
  public:
    explicit StartedSoundLog(int capacity);

    void record(const AudioSource& source, const std::shared_ptr<const AudioClip>& clip, bool loop);
    // Appends the recorded sounds, oldest first, and forgets them.
    void drain(std::vector<StartedSound>& out);
    int size() const { return m_size; }

  private:
    std::vector<StartedSound> m_ring;
    int m_first = 0;
    int m_size = 0;
};

}  // namespace engine
