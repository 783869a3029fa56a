#pragma once

#include <cstdint>
#include <string>

/// Codes of the event bus; stored as a 32-bit integer.
enum class EventCentType : std::int32_t {
    LevelUP = 0,         ///< the hero gained a level (no payload)
    GameOver = 1,        ///< the hero died in the main game (no payload)
    MESSION_UI = 2,      ///< a mission text for the HUD (string)
    COUCH = 3,           ///< a grabbable object is within reach (bool)
    MsgBord = 4,         ///< unused
    VIDEO_CALLBACK = 5,  ///< rewarded-video result (no payload)
    FIT_COUNT = 6,       ///< arcade combo count changed or ended (int, bool)
    AD_PAUSE_GAME = 7,   ///< unused
};

/// The enumerator name of `code`, or its decimal value when it names no enumerator.
std::string EventCentTypeName(EventCentType code);
