/*
 * Tracks which renderers are drawn through batch meshes and swaps those meshes when one is taken
 * out or put back. AddBatch must come first, because its result is the batch number that the
 * pieces given to AddMember refer to. Lift and Drop then edit each affected batch's hidden list
 * and call Rebuild, which derives the shown mesh from the full one.
 */
#include "platform/render/batch_lift.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/mesh.h"

namespace engine {

BatchLift& BatchLift::Of(World& world) {
    if (auto* lift = world.GetService<BatchLift>()) return *lift;
    return world.AddService(std::make_unique<BatchLift>());
}

size_t BatchLift::AddBatch(MeshRenderer& batch) {
    // The mesh held now becomes the full one, so it must already contain every member. Numbers are
    // positions in batches_, so entries must not be removed or reordered.
    batches_.push_back({Handle<MeshRenderer>(&batch), batch.SharedMesh(), {}});
    return batches_.size() - 1;
}

void BatchLift::AddMember(MeshRenderer& renderer, std::vector<Piece> pieces) {
    members_[&renderer] = {Handle<MeshRenderer>(&renderer), std::move(pieces), false};
}

BatchLift::Member* BatchLift::Find(const MeshRenderer& renderer) {
    auto it = members_.find(&renderer);
    if (it == members_.end()) return nullptr;
    // A renderer made where a destroyed member was is not that member.
    if (it->second.renderer.Get() != &renderer) {
        members_.erase(it);
        return nullptr;
    }
    return &it->second;
}

bool BatchLift::IsBatched(const MeshRenderer& renderer) const {
    auto it = members_.find(&renderer);
    return it != members_.end() && it->second.renderer.Get() == &renderer && !it->second.lifted;
}

bool BatchLift::Lift(MeshRenderer& renderer) {
    Member* m = Find(renderer);
    if (!m || m->lifted) return false;
    m->lifted = true;
    for (const Piece& p : m->pieces) {
        batches_[p.batch].hidden.push_back(p);
        Rebuild(batches_[p.batch]);
    }
    renderer.SetEnabled(true);
    return true;
}

void BatchLift::Drop(MeshRenderer& renderer) {
    Member* m = Find(renderer);
    if (!m || !m->lifted) return;
    m->lifted = false;
    renderer.SetEnabled(false);
    for (const Piece& p : m->pieces) {
        Batch& b = batches_[p.batch];
        // Pieces are matched by first index alone, so two pieces of one batch must not share it.
        std::erase_if(b.hidden, [&](const Piece& h) { return h.first == p.first; });
        Rebuild(b);
    }
}

void BatchLift::Rebuild(Batch& batch) {
    MeshRenderer* r = batch.renderer.Get();
    if (!r || !batch.full) return;
    if (batch.hidden.empty()) {
        r->SetSharedMesh(batch.full);
        return;
    }
    // Starting from the full list each time lets closed gaps reappear without any undo data.
    std::vector<uint32_t> indices = batch.full->Indices();
    // Degenerate triangles draw nothing; the vertices stay where they are.
    for (const Piece& p : batch.hidden) {
        // With first 6 and count 3, entries 6 to 8 all take the value of entry 6; a range past the
        // end is cut short.
        const uint32_t end = std::min<uint32_t>(p.first + p.count, uint32_t(indices.size()));
        if (p.first < end)
            std::fill(indices.begin() + p.first, indices.begin() + end, indices[p.first]);
    }
    r->SetSharedMesh(
        std::make_shared<Mesh>(batch.full->Name(), batch.full->Vertices(), std::move(indices)));
}

}  // namespace engine
