#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/message.h"

namespace engine {
class SceneObject;
}

/// Calls `method` on the first component of type `typeName` (the registered name, such as
/// "HulkMove") on `root` or below it, inactive children included, through the type's callable
/// methods. A missing component or method is one warning per kind of miss (the handler may not
/// be part of the game yet); false then, and when the argument does not fit.
bool CallComponentMethod(engine::SceneObject& root, std::string_view typeName,
                         engine::MethodName method, engine::MessageArg arg = {});

/// Sets the authored field `field` of the first component of type `typeName` on `root` or
/// below it, as a load would from `value`. Misses and bad values are one warning each; false
/// then.
bool SetComponentField(engine::SceneObject& root, std::string_view typeName, std::string_view field,
                       const nlohmann::json& value);
