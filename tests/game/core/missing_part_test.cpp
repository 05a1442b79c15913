#include "game/core/missing_part.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/log/log.h"
#include "game/town/door.h"

using namespace engine;

namespace {

constexpr std::string_view kLacks = " is missing; it does nothing without it";

class MissingPartLines : public log::Sink {
  public:
    MissingPartLines() { log::addSink(*this); }
    ~MissingPartLines() override { log::removeSink(*this); }
    void write(log::Level level, std::string_view text) override {
        // The test has no sound registry either; only what the doors lack is of interest here.
        if (level == log::Level::Error && text.ends_with(kLacks)) lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

// Doors whose scene forgot the leaf: each says so once, however often it is tapped, and still
// opens and closes what it guards.
TEST(MissingPart, EachComponentNamesWhatItLacksOnceAndKeepsWorking) {
    Runtime rt;
    Door& fridge = rt.createObject("Fridge").createChild("Collider").addComponent<Door>();
    Door& cupboard = rt.createObject("Cupboard").createChild("Collider").addComponent<Door>();
    rt.stepFrames(1);
    MissingPartLines errors;

    for (int tap = 0; tap < 3; ++tap) {
        fridge.OnTap();
        cupboard.OnTap();
    }

    const std::string lacks = ": Door: DoorTransform" + std::string(kLacks);
    EXPECT_EQ(errors.lines,
              (std::vector<std::string>{"Fridge/Collider" + lacks, "Cupboard/Collider" + lacks}));
    EXPECT_TRUE(fridge.GetIfDoorOpen());
    EXPECT_TRUE(cupboard.GetIfDoorOpen());
}

}  // namespace
