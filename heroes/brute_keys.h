#pragma once
// The brute's desktop controls, read through the input service beside the HUD buttons:
// J or the pad's X attacks, K or the pad's Y grabs (or throws what is held).

namespace engine {
class World;
}  // namespace engine

namespace BruteKeys {

/// This frame's presses of the brute's fight keys.
struct Presses {
    bool attack = false;  ///< J, pad X
    bool grab = false;    ///< K, pad Y: grab with empty hands, throw when holding
};

/// The presses of this frame (none without an input service).
Presses Read(engine::World& world);
/// True while the game stands still (time scale 0 or the gameplay pause): fight presses are
/// ignored then.
bool Paused();

}  // namespace BruteKeys
