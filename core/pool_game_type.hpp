#pragma once

#include <cstdint>

// Kinds of pooled objects. GameObjectPool re-exports this as GameObjectPool::PoolGameType; it lives
// in its own header so the configuration records can name it without pulling in the pool component.
enum class PoolGameType : std::int32_t {
    NONE = 0,  ///< the only pool kind
};
