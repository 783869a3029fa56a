#pragma once
// The still renderers whose geometry static batches draw in their place (see StaticBatcher),
// so that one can be drawn on its own for a while, with materials of its own: a building the
// camera must see through. Lifting it out leaves a gap in its batches (degenerate triangles
// in a new copy of each batch's mesh); dropping it back closes the gap.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/handle.h"

namespace engine {

class Mesh;
class MeshRenderer;
class World;

/// One world's batched renderers and the batches that draw them.
class BatchLift {
  public:
    /// Where a batched renderer's geometry sits in its batch's index list.
    struct Piece {
        size_t batch = 0;    ///< index into the batches
        uint32_t first = 0;  ///< first index
        uint32_t count = 0;  ///< number of indices
    };

    /// The world's registry, made on first use.
    static BatchLift& Of(World& world);

    /// Records a batch renderer; returns its number for the pieces.
    size_t AddBatch(MeshRenderer& batch);
    /// Records that `renderer` (disabled now) is drawn by these pieces of batches.
    void AddMember(MeshRenderer& renderer, std::vector<Piece> pieces);

    /// True when `renderer` is drawn by batches now (not lifted).
    bool IsBatched(const MeshRenderer& renderer) const;
    /// Takes the renderer's geometry out of its batches and enables it; false when it is not
    /// batched.
    bool Lift(MeshRenderer& renderer);
    /// Disables a lifted renderer and puts its geometry back into its batches.
    void Drop(MeshRenderer& renderer);

  private:
    struct Batch {
        Handle<MeshRenderer> renderer;
        std::shared_ptr<const Mesh> full;  // the mesh with every member in it
        std::vector<Piece> hidden;         // pieces left out now
    };
    struct Member {
        Handle<MeshRenderer> renderer;
        std::vector<Piece> pieces;
        bool lifted = false;
    };
    Member* Find(const MeshRenderer& renderer);
    void Rebuild(Batch& batch);

    std::vector<Batch> batches_;
    std::unordered_map<const MeshRenderer*, Member> members_;
};

}  // namespace engine
