/*
 * Turns an event code into text by indexing a name table, whose order must follow the enum's
 * values.
 */
#include "core/event_cent_type.h"

#include <array>

std::string EventCentTypeName(EventCentType code) {
    static constexpr std::array<const char*, 8> kNames = {
        "LevelUP", "GameOver",       "MESSION_UI", "COUCH",
        "MsgBord", "VIDEO_CALLBACK", "FIT_COUNT",  "AD_PAUSE_GAME",
    };
    const auto value = static_cast<std::int32_t>(code);
    // Guards the index: 8 gives "8", -1 gives "-1".
    if (value >= 0 && value < static_cast<std::int32_t>(kNames.size())) return kNames[value];
    return std::to_string(value);
}
