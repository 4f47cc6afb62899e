/*
 * Checks that an animated value jumps to its target on its first step and then moves toward a new
 * target at one full unit per duration, and that per-id values, flags and animation state persist
 * in the toolkit's storage.
 */
#include "gui/widgets/animated_value.h"

#include <gtest/gtest.h>

#include <imgui.h>

#include "gui/widgets/value_storage.h"

namespace moss {
namespace {

TEST(AnimatedValue, StartsAtTargetThenMovesLinearly) {
    AnimatedValue v = step_animated_value(std::nullopt, true, 10.0, 0.2);
    EXPECT_EQ(v.value, 1.0f);
    // 0.05 s of a 0.2 s duration moves a quarter: 1.0 to 0.75.
    v = step_animated_value(v, false, 10.05, 0.2);
    EXPECT_FLOAT_EQ(v.value, 0.75f);
    EXPECT_TRUE(animation_running(v.value));
    // Turning back midway starts from where it stands.
    v = step_animated_value(v, true, 10.1, 0.2);
    EXPECT_FLOAT_EQ(v.value, 1.0f);
    // 0.9 s would move 3 units; the value stops at 0.0.
    v = step_animated_value(v, false, 11.0, 0.3);
    EXPECT_EQ(v.value, 0.0f);
    EXPECT_FALSE(animation_running(v.value));
    // A clock that went back moves nothing.
    v = step_animated_value(v, true, 5.0, 0.3);
    EXPECT_EQ(v.value, 0.0f);
    // The earlier timestamp is not taken, so the next step still measures from 11.0.
    EXPECT_EQ(v.updated_at, 11.0);
}

TEST(AnimatedValue, KeptPerIdInToolkitStorage) {
    ImGuiStorage storage;
    EXPECT_EQ(animate_bool(storage, 7, false, 100.0, 0.2), 0.0f);
    EXPECT_EQ(animate_bool(storage, 8, true, 100.0, 0.2), 1.0f);
    // Id 7 began at 0.0 at 100.0; 0.1 / 0.2 gives 0.5.
    EXPECT_FLOAT_EQ(animate_bool(storage, 7, true, 100.1, 0.2), 0.5f);
    EXPECT_EQ(animate_bool(storage, 8, true, 100.1, 0.2), 1.0f);
    // Times far from zero keep their precision.
    EXPECT_FLOAT_EQ(animate_bool(storage, 7, true, 100.15, 0.2), 0.75f);

    EXPECT_EQ(stored_double(storage, 42), std::nullopt);
    // The fractional part of this value must survive a store and a read.
    store_double(storage, 42, 123456789.125);
    EXPECT_EQ(stored_double(storage, 42), 123456789.125);
    remove_double(storage, 42);
    EXPECT_EQ(stored_double(storage, 42), std::nullopt);
    store_flag(storage, 43, true);
    EXPECT_TRUE(stored_flag(storage, 43));
    remove_flag(storage, 43);
    EXPECT_FALSE(stored_flag(storage, 43));
    EXPECT_NE(derived_id(1, "a"), derived_id(1, "b"));
    EXPECT_NE(derived_id(1, "a"), derived_id(2, "a"));
}

}  // namespace
}  // namespace moss
