/*
 * Checks the easing curves as plain functions of time, with no engine running. One table pairs
 * each curve with its name and five reference values. The value test and the name test both walk
 * that table, so a curve added there is covered by both. A last test feeds in times outside 0 to
 * 1.
 */
#include <gtest/gtest.h>

#include "engine/tween/tween.h"

using namespace engine;

namespace {

// Reference values from the standard closed forms (overshoot 1.70158, InOutBack 1.70158 * 1.525,
// elastic periods 2pi/3 and 2pi/4.5, bounce 7.5625 / 2.75), evaluated in double precision by a
// separate script, not by this code.
struct EaseCase {
    Ease ease;
    const char* name;
    // Read in step with ts in the value test, so the order and length of the two arrays must
    // match.
    float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
};

// clang-format off
const EaseCase kCases[] = {
        {Ease::Linear, "Linear", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {Ease::InSine, "InSine", {0.0f, 0.07612047f, 0.2928932f, 0.6173166f, 1.0f}},
        {Ease::OutSine, "OutSine", {0.0f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0f}},
        {Ease::InOutSine, "InOutSine", {0.0f, 0.1464466f, 0.5f, 0.8535534f, 1.0f}},
        {Ease::InQuad, "InQuad", {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
        {Ease::OutQuad, "OutQuad", {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
        {Ease::InOutQuad, "InOutQuad", {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
        {Ease::InCubic, "InCubic", {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
        {Ease::OutCubic, "OutCubic", {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
        {Ease::InOutCubic, "InOutCubic", {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
        {Ease::InQuart, "InQuart", {0.0f, 0.00390625f, 0.0625f, 0.3164062f, 1.0f}},
        {Ease::OutQuart, "OutQuart", {0.0f, 0.6835938f, 0.9375f, 0.9960938f, 1.0f}},
        {Ease::InOutQuart, "InOutQuart", {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f}},
        {Ease::InQuint, "InQuint", {0.0f, 0.0009765625f, 0.03125f, 0.2373047f, 1.0f}},
        {Ease::OutQuint, "OutQuint", {0.0f, 0.7626953f, 0.96875f, 0.9990234f, 1.0f}},
        {Ease::InOutQuint, "InOutQuint", {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
        {Ease::InExpo, "InExpo", {0.0f, 0.005524272f, 0.03125f, 0.1767767f, 1.0f}},
        {Ease::OutExpo, "OutExpo", {0.0f, 0.8232233f, 0.96875f, 0.9944757f, 1.0f}},
        {Ease::InOutExpo, "InOutExpo", {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
        {Ease::InCirc, "InCirc", {0.0f, 0.03175416f, 0.1339746f, 0.3385622f, 1.0f}},
        {Ease::OutCirc, "OutCirc", {0.0f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0f}},
        {Ease::InOutCirc, "InOutCirc", {0.0f, 0.0669873f, 0.5f, 0.9330127f, 1.0f}},
        {Ease::InBack, "InBack", {0.0f, -0.06413656f, -0.0876975f, 0.1825903f, 1.0f}},
        {Ease::OutBack, "OutBack", {0.0f, 0.8174097f, 1.087697f, 1.064137f, 1.0f}},
        {Ease::InOutBack, "InOutBack", {0.0f, -0.09968184f, 0.5f, 1.099682f, 1.0f}},
        {Ease::InElastic, "InElastic", {0.0f, -0.005524272f, -0.015625f, 0.08838835f, 1.0f}},
        {Ease::OutElastic, "OutElastic", {0.0f, 0.9116117f, 1.015625f, 1.005524f, 1.0f}},
        {Ease::InOutElastic, "InOutElastic", {0.0f, 0.01196944f, 0.5f, 0.9880306f, 1.0f}},
        {Ease::InBounce, "InBounce", {0.0f, 0.02734375f, 0.234375f, 0.5273438f, 1.0f}},
        {Ease::OutBounce, "OutBounce", {0.0f, 0.4726562f, 0.765625f, 0.9726562f, 1.0f}},
        {Ease::InOutBounce, "InOutBounce", {0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f}},
};
// clang-format on

TEST(TweenEase, EveryCurveMatchesItsReferenceValues) {
    // These five times are exact in binary floating point, so rounding of t itself adds no error
    // to the comparison.
    const float ts[5] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (const EaseCase& c : kCases) {
        // For example, InQuad at 0.75 is 0.75 * 0.75 = 0.5625 and OutQuad is 1 - 0.25 * 0.25 =
        // 0.9375. Results may leave the range 0 to 1, as the Back and Elastic rows do.
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(evaluateEase(c.ease, ts[i]), c.at[i], 2e-6f) << c.name << " at t=" << ts[i];
        // Exact ends, so finished tweens land exactly on their end values.
        EXPECT_EQ(evaluateEase(c.ease, 0), 0.0f) << c.name;
        // A curve that ended on 0.999999 would pass the 2e-6 tolerance above but fails here.
        EXPECT_EQ(evaluateEase(c.ease, 1), 1.0f) << c.name;
    }
}

TEST(TweenEase, NamesRoundTripAndUnknownNamesAreRejected) {
    for (const EaseCase& c : kCases) {
        EXPECT_STREQ(easeName(c.ease), c.name);
        // This has to be an ASSERT: the next line dereferences the optional, which is undefined
        // when it is empty.
        ASSERT_TRUE(easeFromName(c.name).has_value()) << c.name;
        EXPECT_EQ(*easeFromName(c.name), c.ease);
    }
    // The table spells this name "OutBack", so the lookup has to respect upper and lower case.
    EXPECT_FALSE(easeFromName("outback").has_value());
    EXPECT_FALSE(easeFromName("").has_value());
}

TEST(TweenEase, TimeOutsideTheRangeIsClamped) {
    // Carried on below 0, the OutBack formula would give about -4.29 at -0.5, so an exact 0 shows
    // that the time is clamped first.
    EXPECT_EQ(evaluateEase(Ease::OutBack, -0.5f), 0.0f);
    // Unclamped, InExpo would give 2^(10 * 1.5 - 10) = 32 here.
    EXPECT_EQ(evaluateEase(Ease::InExpo, 1.5f), 1.0f);
}

}  // namespace
