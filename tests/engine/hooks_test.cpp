#include "platform/engine/engine.h"

#include <gtest/gtest.h>

TEST(Hooks, Placeholder) {
    engine::World world;
}
