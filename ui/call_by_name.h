#pragma once

#include <string_view>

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
