/*
 * Hands out one shared, changeable screen record, built on first call.
 */
#include "engine/platform/screen.h"

namespace engine {

Screen& screen() {
    static Screen s;
    return s;
}

}  // namespace engine
