/*
 * Swaps descriptor 2 for /dev/null with dup2 and later restores the saved copy.
 */
#include "engine/audio/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    int nowhere = ::open("/dev/null", O_WRONLY);
    if (nowhere < 0) return;
    m_saved = ::dup(STDERR_FILENO);
    if (m_saved >= 0) ::dup2(nowhere, STDERR_FILENO);
    ::close(nowhere);
}

QuietStderr::~QuietStderr() {
    // Still -1 when a descriptor could not be opened or copied; nothing was redirected.
    if (m_saved < 0) return;
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
}

}  // namespace engine
