/*
 * Gives each argument kind a readable name; a value outside the enum falls past the switch and
 * comes back as "?", never null.
 */
#include "platform/engine/message.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no value";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::String:
            return "string";
        case ArgKind::Object:
            return "scene object";
    }
    return "?";
}

}  // namespace engine
