#include <gtest/gtest.h>

#include "engine/window/finger_pointers.h"

using namespace engine;

namespace {

// One hand on a tablet: fingers land, move and lift in any order.
TEST(WindowFingerPointers, FingersShareSmallIdsWhileTheyAreDown) {
    constexpr int64_t kLooksLikeTheMouse = 0x1'FFFF'FFFFLL;  // -1 once cut to 32 bits
    enum class Step { Touch, Lift };
    struct Case {
        Step step;
        int64_t finger;
        int pointer;
    } cases[] = {
        {Step::Touch, kLooksLikeTheMouse, 0},
        {Step::Touch, 7, 1},
        {Step::Touch, kLooksLikeTheMouse, 0},  // a move keeps the finger's id
        {Step::Lift, kLooksLikeTheMouse, 0},
        {Step::Touch, 99, 0},  // the freed id goes to the next finger
        {Step::Touch, 7, 1},
        {Step::Touch, 5, 2},
        {Step::Lift, 7, 1},
        {Step::Lift, 99, 0},
        {Step::Touch, 8, 0},
    };
    FingerPointers fingers;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(fingers.pointerOf(c.finger), c.pointer) << "step " << i;
        if (c.step == Step::Lift) fingers.release(c.finger);
    }
}

}  // namespace
