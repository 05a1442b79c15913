#pragma once

namespace engine {

// Sends standard error to nowhere for the life of the object. With no sound card the sound
// libraries print a dozen lines of their own while the device is sought; the game says it in one.
class QuietStderr {
  public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int m_saved = -1;  // the real standard error, put back at the end
};

}  // namespace engine
