/*
 * Walks the live scenes depth first, parents before children, and feeds what it finds into one
 * running 64-bit hash. Order is part of the result, so the same objects in another sibling order
 * are fed differently. The hasher and the object count are shared by the whole walk.
 */
#include "app/state_hash.h"

#include <bit>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/scene/scene.h"

namespace sunny {
using namespace engine;

namespace {

// FNV-1a: simple, and the same on every platform.
class Fnv1a {
  public:
    void add(std::string_view bytes) {
        for (unsigned char c : bytes) m_hash = (m_hash ^ c) * 0x100000001b3ull;
    }
    void add(uint32_t word) {
        // Takes the low byte first by shifting, whatever the machine's byte order: 0x01020304 goes
        // in as 04, 03, 02, 01.
        for (int shift = 0; shift < 32; shift += 8)
            m_hash = (m_hash ^ ((word >> shift) & 0xff)) * 0x100000001b3ull;
    }
    // Goes by bits, not by value, so 0.0 and -0.0 are fed differently although they compare equal.
    void add(float f) { add(std::bit_cast<uint32_t>(f)); }
    void add(Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(Quat q) {
        add(q.x);
        add(q.y);
        add(q.z);
        add(q.w);
    }
    uint64_t value() const { return m_hash; }

  private:
    uint64_t m_hash = 0xcbf29ce484222325ull;
};

void hashObject(SceneObject& o, Fnv1a& h, int& count) {
    ++count;
    h.add(o.path());
    // The braces choose the word overload; a plain bool would convert equally well to float, and
    // the call would be ambiguous.
    h.add(uint32_t{o.activeSelf()});
    h.add(o.transform().localPosition());
    h.add(o.transform().localRotation());
    h.add(o.transform().localScale());
    for (int i = 0; i < o.componentCount(); ++i) {
        const Component& c = o.componentAt(i);
        h.add(c.typeName());
        h.add(uint32_t{c.enabled()});
        // The dump writes every number in its shortest exact form: equal text, equal bits.
        h.add(TypeRegistry::describeFields(c).dump());
    }
    for (int i = 0; i < o.childCount(); ++i) hashObject(o.child(i), h, count);
}

}  // namespace

StateHash hashState(Runtime& runtime) {
    Fnv1a h;
    int count = 0;
    for (int s = 0; s < runtime.sceneCount(); ++s) {
        Scene& scene = runtime.sceneAt(s);
        // Scenes that are not live add neither to the hash nor to the count.
        if (!scene.isLive()) continue;
        for (int r = 0; r < scene.rootCount(); ++r) hashObject(scene.root(r), h, count);
    }
    return {h.value(), count};
}

}  // namespace sunny
