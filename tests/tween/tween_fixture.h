#pragma once
// A small world for tween tests, stepped at a fixed frame time.

#include <gtest/gtest.h>

#include "platform/engine/world.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"

namespace tween_test {

// A power of two, so sums of frames hit tween durations exactly.
inline constexpr float kFrame = 0.0625f;

class TweenFixture : public ::testing::Test {
  protected:
    engine::SceneObject& Make(const char* name = "target") { return *world.CreateObject(name); }
    /// Runs whole frames covering `seconds` of unscaled time.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    engine::TweenManager& Tweens() { return engine::TweenManager::Of(world); }

    engine::World world;
};

/// An opacity or colour that a widget or material would expose.
template <class T>
struct FakeValue : engine::Tweenable<T> {
    explicit FakeValue(T start) : value(start) {}
    T TweenValue() const override { return value; }
    void SetTweenValue(const T& v) override {
        value = v;
        ++writes;
    }
    T value;
    int writes = 0;
};

}  // namespace tween_test
