#pragma once

#include <cstdint>

#include "platform/engine/type_builder.h"

/// The scene a panel belongs to.
enum class ScenceType : std::int32_t { MANUE_Scence = 0, GAME_Scence = 1 };

/// The kinds of panel that code asks the registry for.
enum class PanelType : std::int32_t {
    MAIN_PANEL = 0,
    MANUE_PANEL = 1,
    RANKUP_PANEL = 2,
    SIGN_PANEL = 3,
    GIFT_PANEL = 4,
    LOADING_PANEL = 5,
    CHOSEROLE_PANEL = 6,
    GAMEOVER_PANEL = 7,
    ACHIEVEMENT_PANEL = 8,
    MESSION_PANEL = 9,
    CHOOSELEVEL_PANEL = 10,
    SET_PANEL = 11,
    Other_1 = 12,
};

/// A button's press animation.
enum class TweenEffectTypeButton : std::int32_t {
    NONE = 0,
    BIG = 1,
    SMALL = 2,
    SHAKE = 3,
    CENTERMOVE = 4,
    LEFTMOVE = 5,
    RIGHTMOVE = 6,
    ROTATEBIG = 7,
    ROTATESMALL = 8,
    ROTATEAROUNDONCE = 9,
};

void DescribeEnum(engine::EnumBuilder<ScenceType>& e);
void DescribeEnum(engine::EnumBuilder<PanelType>& e);
void DescribeEnum(engine::EnumBuilder<TweenEffectTypeButton>& e);
