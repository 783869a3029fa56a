#pragma once

#include <cstdint>

namespace engine {
template <class E>
class EnumBuilder;
}  // namespace engine

// Kinds of pooled objects. GameObjectPool re-exports this as GameObjectPool::PoolGameType; it lives
// in its own header so the configuration records can name it without pulling in the pool component.
enum class PoolGameType : std::int32_t {
    NONE = 0,  ///< the only pool kind
};

/// Member names of PoolGameType, for reading and writing it by name.
void DescribeEnum(engine::EnumBuilder<PoolGameType>& e);
