/*
 * Pairs the values of the three UI enums with text names through overloads of one function, told
 * apart by the builder's enum type. UIManager's EnumName looks such names up for the warning about
 * a panel that is not loaded.
 */
#include "ui/panel_types.h"

void DescribeEnum(engine::EnumBuilder<ScenceType>& e) {
    e.Name("ScenceType")
        .Value("MANUE_Scence", ScenceType::MANUE_Scence)
        .Value("GAME_Scence", ScenceType::GAME_Scence);
}

// A new enumerator needs its own entry here as well as in the header. EnumName prints the bare
// number for a value it finds no name for, so an undescribed 13 would read "13" in the log.
void DescribeEnum(engine::EnumBuilder<PanelType>& e) {
    e.Name("PanelType")
        .Value("MAIN_PANEL", PanelType::MAIN_PANEL)
        .Value("MANUE_PANEL", PanelType::MANUE_PANEL)
        .Value("RANKUP_PANEL", PanelType::RANKUP_PANEL)
        .Value("SIGN_PANEL", PanelType::SIGN_PANEL)
        .Value("GIFT_PANEL", PanelType::GIFT_PANEL)
        .Value("LOADING_PANEL", PanelType::LOADING_PANEL)
        .Value("CHOSEROLE_PANEL", PanelType::CHOSEROLE_PANEL)
        .Value("GAMEOVER_PANEL", PanelType::GAMEOVER_PANEL)
        .Value("ACHIEVEMENT_PANEL", PanelType::ACHIEVEMENT_PANEL)
        .Value("MESSION_PANEL", PanelType::MESSION_PANEL)
        .Value("CHOOSELEVEL_PANEL", PanelType::CHOOSELEVEL_PANEL)
        .Value("SET_PANEL", PanelType::SET_PANEL)
        .Value("Other_1", PanelType::Other_1);
}

void DescribeEnum(engine::EnumBuilder<TweenEffectTypeButton>& e) {
    using T = TweenEffectTypeButton;
    // The alias shortens only the C++ side; the names stay unqualified, like those of the other
    // two enums.
    e.Name("TweenEffectTypeButton")
        .Value("NONE", T::NONE)
        .Value("BIG", T::BIG)
        .Value("SMALL", T::SMALL)
        .Value("SHAKE", T::SHAKE)
        .Value("CENTERMOVE", T::CENTERMOVE)
        .Value("LEFTMOVE", T::LEFTMOVE)
        .Value("RIGHTMOVE", T::RIGHTMOVE)
        .Value("ROTATEBIG", T::ROTATEBIG)
        .Value("ROTATESMALL", T::ROTATESMALL)
        .Value("ROTATEAROUNDONCE", T::ROTATEAROUNDONCE);
}
