#pragma once

#include <string>
#include <vector>

namespace engine {

class SceneObject;

// One play() or playOneShot(), as the game driver sees it.
struct StartedSound {
    std::string clipName;
    std::string sourceObjectPath;
    bool loop = false;
};

// The newest started sounds, oldest dropped first once full. Entries keep their string
// storage, so recording a sound does not allocate once warmed up.
class StartedSoundLog {
  public:
    explicit StartedSoundLog(int capacity);

    void record(const std::string& clipName, const SceneObject& source, bool loop);
    // Appends the recorded sounds, oldest first, and forgets them.
    void drain(std::vector<StartedSound>& out);
    int size() const { return m_size; }

  private:
    std::vector<StartedSound> m_ring;
    int m_first = 0;
    int m_size = 0;
};

}  // namespace engine
