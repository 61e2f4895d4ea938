/*
 * Checks the two-way lookup between layer numbers and layer names, whose table is static state, so
 * the test resets it before and after its own changes.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

using Engine::Layers;

TEST(LayersTest, BuiltInNamesAndGameNames) {
    Layers::ResetNames();
    EXPECT_EQ(Layers::Name(0), "Default");
    EXPECT_EQ(Layers::Name(5), "UI");
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::NameToLayer("Car"), -1);
    Layers::SetName(8, "Car");
    Layers::SetName(9, "Hexagon");
    EXPECT_EQ(Layers::NameToLayer("Car"), 8);
    // The unknown "Nope" adds no bit, so the mask is 256 + 512 = 768.
    EXPECT_EQ(Layers::GetMask({"Car", "Hexagon", "Nope"}), (1u << 8) | (1u << 9));
    Engine::LogCapture log;
    Layers::SetName(32, "Overflow");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "out of range"));
    Layers::ResetNames();
    EXPECT_EQ(Layers::Name(8), "");
}
