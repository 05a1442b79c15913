// A component whose scene or prefab left out a part it cannot work without says so, once, naming
// its object and itself, and then does nothing as before. Refused actions at play time are not
// this: they stay quiet.
#pragma once

namespace engine {
class Component;
}

// Logs "OBJECT-PATH: COMPONENT: PART is missing; it does nothing without it" the first time this
// component reports this part; later reports of the same pair are quiet. `part` is a literal.
void reportMissingPart(const engine::Component& component, const char* part);
