/*
 * Adds two numbers, so it passes whenever the test binary builds and runs.
 */
#include <gtest/gtest.h>

TEST(Toolchain, Builds) { EXPECT_EQ(1 + 1, 2); }
