/*
 * Turns a planned city layout into scene objects, colliders and merged geometry under one root.
 * Build runs the stages in a fixed order: ground, markings, blocks, buildings, props, then the
 * holders and points for traffic and enemies, and last the batches. The stages share a material
 * cache, a table of block objects by name that gives buildings their parents, and a batcher that
 * receives markings directly and still renderers at the end. Scene objects are made through Child,
 * drawn parts through Part and box colliders through AddBox, so layers, materials and the collider
 * list are handled in one place each.
 */
#include "modes/city/city_builder.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "enemies/building_broken.h"
#include "enemies/building_ctrl.h"
#include "enemies/building_smash.h"
#include "enemies/road_point.h"
#include "enemies/traffic_system_4.h"
#include "modes/city/city_meshes.h"
#include "modes/traffic/ai_born_center.h"
#include "modes/traffic/traffic_system_2.h"
#include "modes/traffic/traffic_system_3.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/particle_system.h"
#include "platform/render/material_assets.h"

namespace city {
namespace {

// Thickness of a painted mark; BuildMarkings derives the height of its centre from it.
constexpr float kMarkHeight = 0.02f;
// Width of one traffic lane: one lane per side makes a carriageway of 7, two make 14.
constexpr float kLane = 3.5f;

engine::PrimitiveShape BoxShape(glm::vec3 size) {
    engine::PrimitiveShape s;
    s.type = engine::PrimitiveType::Box;
    s.size = size;
    return s;
}

// A small deterministic number from a name, for details that need no plan.
uint32_t NameHash(const std::string& s) {
    // FNV-1a over the bytes. The cast to uint8_t gives the same result whether char is signed or
    // not, so a name yields the same roof details on every platform.
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

}  // namespace

// The plan and the root are kept by reference, so both must outlive the builder. The plan's
// batchChunk is the chunk size for materials that get none of their own in Build.
CityBuilder::CityBuilder(const CityPlan& plan, engine::SceneObject& root)
    : plan_(plan), root_(root), batcher_(plan.batchChunk) {}

// The layer is copied from the parent once, at creation, so a parent's layer has to be set before
// its children are made. The tag is not copied.
engine::SceneObject& CityBuilder::Child(engine::SceneObject& parent, const std::string& name,
                                        glm::vec3 localPosition) {
    engine::SceneObject* o = parent.GetWorld().CreateObject(name);
    o->Transform().SetParent(&parent.Transform(), false);
    o->Transform().SetLocalPosition(localPosition);
    o->SetLayer(parent.Layer());
    return *o;
}

// Returns the same object for the same name each time, which lets the chunk sizes set in Build
// apply to parts made later. A fallback is cached too, so a missing material is reported once and
// not once per part.
std::shared_ptr<engine::Material> CityBuilder::Mat(const std::string& name) {
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second;
    std::shared_ptr<engine::Material> m = engine::Assets::Load<engine::Material>(name);
    if (!m) {
        engine::Log::Error("city: material \"{}\" cannot be loaded; drawing it magenta", name);
        m = engine::MakeFallbackMaterial(name);
    }
    materials_.emplace(name, m);
    return m;
}

engine::SceneObject& CityBuilder::Part(engine::SceneObject& parent, const std::string& name,
                                       std::shared_ptr<const engine::Mesh> mesh,
                                       const std::string& material, glm::vec3 localPosition,
                                       glm::vec3 euler, bool castShadows) {
    engine::SceneObject& o = Child(parent, name, localPosition);
    if (euler != glm::vec3(0.0f)) o.Transform().SetLocalEulerAngles(euler);
    auto* r = o.AddComponent<engine::MeshRenderer>();
    r->SetSharedMesh(std::move(mesh));
    r->SetSharedMaterial(Mat(material));
    r->castShadows = castShadows;
    return o;
}

// Center and size are in the object's local space. Each call also records the box in the list that
// Boxes() hands out, in building order.
void CityBuilder::AddBox(engine::SceneObject& object, glm::vec3 center, glm::vec3 size) {
    boxes_.push_back({&object, center, size});
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->center = center;
    box->size = size;
    // Enabled with the default shape as it was added: build it again with the real one.
    engine::PhysicsWorld::Of(object.GetWorld()).Add(*box);
}

// The child sits at the parent's origin, so center is effectively in the parent's space. The layer
// is set after Child, replacing the inherited one.
void CityBuilder::Surface(engine::SceneObject& parent, const char* name, int layer,
                          const std::string& tag, glm::vec3 center, glm::vec3 size) {
    engine::SceneObject& o = Child(parent, name);
    o.SetLayer(layer);
    o.SetTag(tag);
    AddBox(o, center, size);
}

// Creates no scene object: the shape goes straight into the batcher, placed by its own matrix.
// Position is therefore not relative to any block or building.
void CityBuilder::Mark(const engine::PrimitiveShape& shape, glm::vec3 position, float yaw,
                       const std::string& material) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    if (yaw != 0.0f) m = glm::rotate(m, glm::radians(yaw), glm::vec3(0, 1, 0));
    batcher_.Add(*engine::BuildPrimitive(shape), m, Mat(material), false);
}

void CityBuilder::Build(const CityLayout& layout, bool batch) {
    // Set before any geometry is added. Props are grouped by propChunk instead of the general
    // chunk size.
    batcher_.SetChunkSize(*Mat("City/Props"), plan_.propChunk);
    batcher_.SetChunkSize(*Mat("City/PropsGlow"), plan_.propChunk);
    BuildGround(layout);
    BuildMarkings(layout);
    // Blocks come before buildings because BuildBlock fills the table the building loop reads.
    // Block names must be unique, or a later block takes over the entry of an earlier one.
    for (const Block& b : layout.blocks) BuildBlock(b);
    for (const Building& b : layout.buildings) {
        // A building stands on the block whose area holds its footprint.
        const glm::vec2 c = b.footprint.Center();
        for (const Block& blk : layout.blocks)
            if (c.x >= blk.area.min.x && c.x <= blk.area.max.x && c.y >= blk.area.min.y &&
                c.y <= blk.area.max.y) {
                // Edges count as inside, so a centre on a border shared by two blocks matches
                // both; the break keeps the building from being made twice. A building whose
                // centre lies in no block is not built.
                BuildBuilding(b, *blockObjects_[blk.name]);
                break;
            }
    }
    engine::SceneObject& props = Child(root_, "Props");
    PropBuilder builder(*this);
    for (const Prop& p : layout.props) builder.Build(p, props);
    props.SetStatic(true, true);
    BuildMarkers(layout);
    // Markings exist only as batched geometry, so they are built even unbatched.
    if (batch) batcher_.AddStaticRenderers(root_);
    // Runs last, since it merges what the earlier stages put into the batcher.
    batches_ = batcher_.Build(Child(root_, "StaticBatches"));
}

void CityBuilder::BuildGround(const CityLayout& layout) {
    const glm::vec2 size = layout.bounds.Size(), c = layout.bounds.Center();
    engine::SceneObject& outskirts = Child(root_, "Outskirts", {c.x, -0.3f, c.y});
    outskirts.SetLayer(layers::kGround);
    outskirts.SetTag("Ground");
    // Extends the ground 800 beyond the city on each side: a city 400 wide gets 2000.
    const glm::vec3 far{size.x + 1600.0f, 0.05f, size.y + 1600.0f};
    Part(outskirts, "Grass", MakeSlab(far, 12.0f), "City/Grass", {0, 0, 0}, {}, false);
    // The box reaches from 1 below the object up to its origin, so its top is at -0.3. The street
    // slab's underside is at -0.25, which keeps the two colliders apart.
    AddBox(outskirts, {0, -0.5f, 0}, {far.x, 1.0f, far.z});
    Surface(outskirts, "FlightFloor", layers::kFlightFloor, "Ground", {0, -0.5f, 0},
            {far.x, 1.0f, far.z});

    const glm::vec3 slab{size.x, 0.25f, size.y};
    // Sunk by its own thickness so that the road surface lies at height 0: -0.25 plus a box from 0
    // to 0.25. Block and marking heights count from that level.
    engine::SceneObject& streets = Child(root_, "Streets", {c.x, -slab.y, c.y});
    streets.SetLayer(layers::kGround);
    streets.SetTag("Ground");
    Part(streets, "Asphalt", MakeSlab(slab, 7.0f), "City/Asphalt", {0, 0, 0}, {}, false);
    AddBox(streets, {0, slab.y * 0.5f, 0}, slab);
    // The flying hero's height floor: the same slab on its own layer.
    Surface(streets, "FlightFloor", layers::kFlightFloor, "Ground", {0, slab.y * 0.5f, 0}, slab);
    // The outskirts stay out of the navmesh (nobody walks there) and draw on their own.
    streets.SetStatic(true, true);
}

void CityBuilder::BuildMarkings(const CityLayout& layout) {
    // Street segments run between crossings: the blocks of row 0 give the x spans, of column 0
    // the z spans.
    std::vector<glm::vec2> spansX, spansZ;
    // Taking one row and one column is enough because all streets of a direction share these
    // spans; this relies on the blocks forming a regular grid.
    for (const Block& b : layout.blocks) {
        if (b.row == 0) spansX.push_back({b.area.min.x, b.area.max.x});
        if (b.column == 0) spansZ.push_back({b.area.min.y, b.area.max.y});
    }
    // Gives 0.015 for the centre of a mark 0.02 thick, so its underside is 0.005 above the asphalt
    // and the two surfaces do not flicker against each other.
    const float y = kMarkHeight * 0.5f + 0.005f;
    for (const Street& s : layout.streets) {
        const glm::vec2 mid = s.area.Center();
        const float carriage = kLane * 2.0f * float(s.lanesPerSide);
        // Along-street coordinate a, across coordinate b; back to world x/z.
        auto at = [&](float a, float b) {
            return s.alongX ? glm::vec3(a, y, b) : glm::vec3(b, y, a);
        };
        auto dims = [&](float along, float across) {
            return BoxShape(s.alongX ? glm::vec3(along, kMarkHeight, across)
                                     : glm::vec3(across, kMarkHeight, along));
        };
        // The street's middle line, as the across coordinate that at() expects.
        const float centre = s.alongX ? mid.y : mid.x;
        for (const glm::vec2& span : s.alongX ? spansX : spansZ) {
            const float from = span.x, to = span.y, len = to - from;
            const float inner = 4.5f;  // zebras take the first and last metres
            if (s.lanesPerSide == 1) {
                // Dashes of 3 with gaps of 3, kept clear of the zebras. For a span from 0 to 40
                // they start at 5.5, 11.5, 17.5, 23.5 and 29.5; the next, at 35.5, would run past
                // the limit. The added 1.5 turns a start into a centre.
                for (float a = from + inner + 1.0f; a + 3.0f < to - inner; a += 6.0f)
                    Mark(dims(3.0f, 0.15f), at(a + 1.5f, centre), 0, "City/Marking");
            } else {
                // A solid double line between the zebras. Its length is the span less 9, so spans
                // must be longer than that.
                for (float off : {-0.18f, 0.18f})
                    Mark(dims(len - 2 * inner, 0.12f), at((from + to) * 0.5f, centre + off), 0,
                         "City/MarkingYellow");
                for (float off : {-kLane, kLane})
                    for (float a = from + inner + 1.0f; a + 3.0f < to - inner; a += 7.0f)
                        Mark(dims(3.0f, 0.14f), at(a + 1.5f, centre + off), 0, "City/Marking");
            }
            // Zebra crossings at both ends, stripes across the carriageway.
            for (float start : {from + 0.6f, to - 3.6f}) {
                // A carriageway of 7 gets six stripes, starting at -3.0, -1.9, -0.8, 0.3, 1.4 and
                // 2.5; the last ends at 3.05, inside the edge at 3.5. Each zebra is 3 long and 0.6
                // from the end of the span, so it stays within the 4.5 that the other lines leave
                // free.
                for (float b = -carriage * 0.5f + 0.5f; b < carriage * 0.5f - 0.2f; b += 1.1f)
                    Mark(dims(3.0f, 0.55f), at(start + 1.5f, centre + b + 0.275f), 0,
                         "City/Marking");
            }
        }
    }
}

void CityBuilder::BuildBlock(const Block& block) {
    const glm::vec2 c = block.area.Center();
    // Only the centre is taken from the block's area; the size comes from the plan, so areas are
    // expected to be squares of blockSize.
    const float size = plan_.blockSize, kerb = plan_.kerbHeight, sw = plan_.sidewalkWidth;
    engine::SceneObject& o = Child(root_, block.name, {c.x, 0.0f, c.y});
    o.SetLayer(layers::kGround);
    o.SetTag("Ground");
    // Build looks the block up here when it places the buildings.
    blockObjects_[block.name] = &o;
    Part(o, "Pavement", MakeSlab({size, kerb, size}, 3.0f), "City/Pavement", {0, 0, 0});
    AddBox(o, {0, kerb * 0.5f, 0}, {size, kerb, size});
    // Kerb stones round the edge.
    const float k = 0.3f;
    // Sides 0 and 1 run along x at the two z edges, sides 2 and 3 along z at the two x edges; even
    // sides are the negative ones. For size 60 the offset is 29.85, which puts the outer face of a
    // stone 0.3 wide flush with the edge at 30. The stones stand 0.01 above the pavement so their
    // tops do not coincide with it, and they are placed in layout coordinates because Mark knows
    // no parent.
    for (int side = 0; side < 4; ++side) {
        const bool ns = side < 2;
        const float off = (side % 2 ? 1.0f : -1.0f) * (size * 0.5f - k * 0.5f);
        const glm::vec3 dim =
            ns ? glm::vec3(size, kerb + 0.01f, k) : glm::vec3(k, kerb + 0.01f, size);
        Mark(BoxShape(dim),
             ns ? glm::vec3(c.x, dim.y * 0.5f, c.y + off) : glm::vec3(c.x + off, dim.y * 0.5f, c.y),
             0, "City/Concrete");
    }
    // What remains inside the pavement on both sides: 60 with sidewalks of 4 leaves 52.
    const float inner = size - 2 * sw;
    if (block.kind == BlockKind::Park) {
        // Lawn, paths and fountain ring all start at kerb height but are 0.04, 0.06 and 0.07
        // thick, so each shows above the one before instead of sharing its surface.
        Part(o, "Lawn", MakeSlab({inner, 0.04f, inner}, 6.0f), "City/Grass", {0, kerb, 0}, {},
             false);
        for (bool alongX : {true, false})
            Part(o, alongX ? "PathEW" : "PathNS",
                 MakeSlab(alongX ? glm::vec3(inner, 0.06f, 4.0f) : glm::vec3(4.0f, 0.06f, inner),
                          3.0f),
                 "City/Gravel", {0, kerb, 0}, {}, false);
        // Also covers the middle, where the two paths cross at equal height.
        Part(o, "FountainRing", MakeSlab({14.0f, 0.07f, 14.0f}, 3.0f), "City/Gravel", {0, kerb, 0},
             {}, false);
    } else if (block.kind == BlockKind::Plaza) {
        Part(o, "Square", MakeSlab({inner, 0.03f, inner}, 1.5f), "City/Pavement", {0, kerb, 0}, {},
             false);
    }
    // Buildings are attached to the block after this and set their own static flag, as some of
    // them have to move.
    o.SetStatic(true, true);
}

void CityBuilder::BuildBuilding(const Building& b, engine::SceneObject& parent) {
    // The style is used as an index, so the plan needs an entry for every style the layout names.
    const BuildingStyle& st = plan_.styles[size_t(b.style)];
    const glm::vec2 c = b.footprint.Center(), s = b.footprint.Size();
    const glm::vec3 pc = parent.Transform().LocalPosition();
    const float storey = plan_.storeyHeight, h = b.height;
    // The footprint and the block position are in the same coordinates, so the difference is the
    // local offset: a centre at 130 on a block at 100 gives 30. The building starts on top of the
    // pavement.
    engine::SceneObject& o = Child(parent, b.name, {c.x - pc.x, plan_.kerbHeight, c.y - pc.z});
    // Set before the parts are made, so that they inherit the climbable layer.
    o.SetLayer(layers::kClimbWall);
    o.SetTag(b.tag);
    // With shops the facade starts one storey up and is shorter by as much: height 30 with storeys
    // of 3 gives a facade from 3 to 30. The shop walls stand out by 0.15 on each side.
    const float base = st.shops ? storey : 0.0f;
    if (st.shops)
        Part(o, "Shops", MakeWalls({s.x + 0.3f, storey, s.y + 0.3f}, 16.0f, storey),
             "City/FacadeShop", {0, 0, 0});
    Part(o, "Facade", MakeWalls({s.x, h - base, s.y}, st.tileWidth, 2.0f * storey), st.facade,
         {0, base, 0});
    // Spans from 0.3 below the wall top to 0.6 above it and overhangs by 0.25 on each side. The
    // roof surface lies at its upper edge.
    Part(o, "RoofEdge", MakeSlab({s.x + 0.5f, 0.9f, s.y + 0.5f}, 2.0f), "City/Concrete",
         {0, h - 0.3f, 0});
    Part(o, "Roof", MakeSlab({s.x - 0.6f, 0.05f, s.y - 0.6f}, 8.0f), "City/Roof", {0, h + 0.6f, 0},
         {}, false);
    // Plant rooms and tanks on the roofs of all but the smallest buildings.
    const uint32_t hash = NameHash(b.name);
    if (h > 15.0f) {
        // One to three units, and each reads its own bits of the hash, so their places differ from
        // one another but stay the same for a given name.
        const int units = 1 + int(hash % 3u);
        for (int u = 0; u < units; ++u) {
            // The remainder 0 to 6 becomes -0.5 to 0.5 of the width less 5. On a roof 20 wide the
            // largest offset is 7.5; the widest unit, 4.5 across, then ends at 9.75, inside the
            // edge at 10.
            const float fx = (float((hash >> (4 + u * 5)) % 7u) / 6.0f - 0.5f) * (s.x - 5.0f);
            const float fz = (float((hash >> (7 + u * 5)) % 7u) / 6.0f - 0.5f) * (s.y - 5.0f);
            const glm::vec3 dim{2.5f + float(u), 1.6f + 0.4f * float(u), 2.0f + float(u % 2)};
            Part(o, "Plant", engine::BuildPrimitive(BoxShape(dim)), "City/Concrete",
                 {fx, h + 0.6f + dim.y * 0.5f, fz});
        }
    }
    // Collider layers: the body is a climbable wall, "WebWall" the same box for the web line
    // and the climber's probes, "RoofTop" and "FlightFloor" the roof as ground.
    const glm::vec3 body{s.x, h + 0.6f, s.y};
    // The wall box ends level with the roof box: for height 30 the body covers 0 to 30.6 and the
    // roof 29.7 to 30.6. Changing one height without the other would leave a step at the roof
    // edge.
    AddBox(o, {0, body.y * 0.5f, 0}, body);
    Surface(o, "WebWall", layers::kWebTarget, b.tag, {0, body.y * 0.5f, 0}, body);
    const glm::vec3 roof{s.x + 0.5f, 0.9f, s.y + 0.5f};
    Surface(o, "RoofTop", layers::kGround, "Ground", {0, h + 0.15f, 0}, roof);
    Surface(o, "FlightFloor", layers::kFlightFloor, "Ground", {0, h + 0.15f, 0}, roof);
    if (b.tag == "Building") {
        o.SetStatic(true, true);
    } else {
        // Collapsible ones move, so they are never batched; their web wall (no renderer)
        // stays static so the navmesh still goes round them.
        BuildRubble(b, o, st);
        // Finds the child by the name given to Surface above; the two must stay the same.
        o.Transform().Find("WebWall")->Object().SetStatic(true);
        o.AddComponent<BuildingCtrl>();
        // Rounds and missiles send "BeAttack" to the ones the hero smashes.
        if (b.tag == "BuildingCanDestory") o.AddComponent<BuildingSmash>();
    }
}

void CityBuilder::BuildRubble(const Building& b, engine::SceneObject& building,
                              const BuildingStyle& style) {
    // Built active (renderers take their materials once awake), then put away until the fall.
    engine::SceneObject& group = Child(building, "DesGroup");
    // Chunks of the building's own walls: two by two across, a storey-band of about 10 m
    // each up, their facade carrying on from the wall they were cut from.
    const glm::vec2 s = b.footprint.Size();
    // Height 34 gives 3 levels of about 11.3. The clamp holds low buildings at 2 levels and tall
    // ones at 6, so a building of 90 gets bands of 15 and the number of bodies never exceeds 24.
    const int levels = std::clamp(int(std::lround(b.height / 10.0f)), 2, 6);
    const float band = b.height / float(levels), gap = 0.2f;
    const float base = style.shops ? plan_.storeyHeight : 0.0f;
    const float tileH = 2.0f * plan_.storeyHeight;
    // Each piece is 0.2 smaller than its cell in every direction, so neighbouring boxes do not
    // touch before the fall. A width of 20 gives pieces of 9.8.
    const glm::vec3 piece{s.x * 0.5f - gap, band - gap, s.y * 0.5f - gap};
    const auto caps = MakeChunkCaps(piece, 8.0f);
    int n = 0;
    for (int iy = 0; iy < levels; ++iy) {
        const float bottom = float(iy) * band + gap * 0.5f;
        // The last argument is the piece's height above the facade's start, counted in texture
        // tiles. With tiles of 6 and a base of 3, a piece starting at 10.1 begins 1.18 tiles up.
        // The four pieces of a level share this mesh.
        const auto walls = MakeChunkWalls(piece, style.tileWidth, tileH, (bottom - base) / tileH);
        for (int ix = 0; ix < 2; ++ix)
            for (int iz = 0; iz < 2; ++iz) {
                // Centres lie a quarter of the footprint from the middle: -5 and 5 for a width of
                // 20. The height is that of the piece's centre, which is why its box below has no
                // offset.
                const glm::vec3 at{(float(ix) - 0.5f) * s.x * 0.5f, bottom + piece.y * 0.5f,
                                   (float(iz) - 0.5f) * s.y * 0.5f};
                engine::SceneObject& p =
                    Part(group, fmt::format("Piece_{}", n++), walls, style.facade, at);
                Part(p, "Slab", caps, "City/Concrete", glm::vec3(0.0f));
                AddBox(p, {0, 0, 0}, piece);
                p.AddComponent<engine::Rigidbody>()->mass = 200.0f;
            }
    }
    BuildDust(group, s, b.height);
    group.SetActive(false);
    group.AddComponent<BuildingBroken>();  // wakes at the first fall, with the pieces as built
}

void CityBuilder::BuildDust(engine::SceneObject& group, glm::vec2 footprint, float height) {
    // A cloud that swells out of the falling building and hangs over its ruins while the
    // pieces come down.
    const float reach = std::max(footprint.x, footprint.y) * 0.5f;
    // A fifth of the height up, but at least half the reach: a 20 by 30 footprint has a reach of
    // 15, so a building of 30 gets 7.5 rather than 6.
    engine::SceneObject& o = Child(group, "Dust", {0, std::max(height * 0.2f, reach * 0.5f), 0});
    auto* dust = o.AddComponent<engine::ParticleSystem>();
    dust->Stop(true);  // it plays at each fall, not now
    dust->SetSharedMaterial(Mat("Debris/Dust"));
    dust->castShadows = false;
    dust->looping = false;
    dust->duration = 2.0f;
    dust->rateOverTime = 0.0f;
    // Together 175 particles. The last burst comes at 1.8 and the shortest life is 2.5, so all of
    // them are alive at once; maxParticles has to stay above that sum or the later bursts are cut.
    dust->bursts = {{0.0f, 60}, {0.4f, 45}, {1.0f, 40}, {1.8f, 30}};
    dust->maxParticles = 200;
    dust->shape = engine::EmitterShape::Sphere;
    dust->shapeRadius = reach * 1.1f;
    dust->startLifetime = {2.5f, 4.2f};
    dust->startSpeed = {3.0f, 9.0f};
    dust->startSize = reach * 0.6f;
    // Three times the starting size, while the end colour's zero alpha fades the cloud out.
    dust->endSize = reach * 1.8f;
    dust->startColor = engine::Color(0.74f, 0.67f, 0.56f, 1.0f);
    dust->endColor = engine::Color(0.8f, 0.75f, 0.66f, 0.0f);
    dust->drag = 1.0f;
    // Negative, so the dust drifts slowly upwards.
    dust->gravityModifier = -0.03f;
}

void CityBuilder::BuildMarkers(const CityLayout& layout) {
    // A road point's visual, whose visibility to the cameras says whether the point is seen:
    // a marker sunk under the road, so the frustum test counts it and no player sees it.
    engine::PrimitiveShape marker;
    marker.size = glm::vec3(1.0f, 0.1f, 1.0f);
    std::vector<engine::Vertex> sunk = engine::BuildPrimitive(marker)->Vertices();
    // The drop is in the vertices and not in the object's transform, so the road point itself
    // keeps its planned position. Vertices() was copied first because the primitive's mesh may be
    // shared.
    for (engine::Vertex& v : sunk) v.position.y -= 0.6f;
    const auto markerMesh = std::make_shared<engine::Mesh>(
        "road point marker", std::move(sunk), engine::BuildPrimitive(marker)->Indices());
    // The position is local to the holder. The holders made below all sit at their parent's
    // origin, so layout coordinates can be passed unchanged.
    auto roadPoint = [&](engine::SceneObject& parent, const std::string& name, glm::vec3 p) {
        engine::SceneObject& o = Child(parent, name);
        o.Transform().SetLocalPosition(p);
        o.AddComponent<RoadPoint>();
        auto* visual = o.AddComponent<engine::MeshRenderer>();
        visual->SetSharedMesh(markerMesh);
        visual->SetSharedMaterial(Mat("City/Concrete"));
        visual->castShadows = false;
        return &o;
    };
    // Where enemies sent by the crime-level spawner enter.
    engine::SceneObject& chooser = Child(root_, "TrafficSystem_4");
    engine::SceneObject& born = Child(chooser, "BornTraffic");
    born.AddComponent<RoadPoint>();  // the chooser drops the holder's own point
    for (size_t i = 0; i < layout.entryPoints.size(); ++i)
        roadPoint(born, fmt::format("RoadPoint_{}", i), layout.entryPoints[i]);
    chooser.AddComponent<TrafficSystem_4>()->bornTraffic = &born;

    Child(root_, "BornEnemySystem");

    engine::SceneObject& center = Child(root_, "AiBornCenter");
    engine::SceneObject& cars = Child(center, "Traffic_Car");
    engine::SceneObject& people = Child(center, "Traffic_NPC");
    center.AddComponent<AiBornCenter>();
    // Builds one spawner: a route child with the way points in path order and an empty container
    // beside it. The caller adds the spawner component to the returned object, once the route is
    // complete.
    auto path = [&](engine::SceneObject& holder, const PathLayout& p,
                    const char* container) -> engine::SceneObject& {
        engine::SceneObject& spawner = Child(holder, p.name);
        engine::SceneObject& route = Child(spawner, "_01");
        for (size_t k = 0; k < p.points.size(); ++k)
            roadPoint(route, fmt::format("WayPoint_{}", k), p.points[k]);
        Child(spawner, container);
        return spawner;
    };
    for (const PathLayout& p : layout.carPaths)
        path(cars, p, "Car").AddComponent<TrafficSystem_2>()->Car = plan_.trafficCars;
    // Without pedestrian templates the pavements stay empty rather than holding idle spawners.
    for (const PathLayout& p : layout.walkPaths) {
        // The route and its container are made even without pedestrians; only the component is
        // left off.
        engine::SceneObject& spawner = path(people, p, "Npc");
        if (plan_.pedestrians.empty()) continue;
        auto* walkers = spawner.AddComponent<TrafficSystem_3>();
        walkers->npc = plan_.pedestrians;
        walkers->count = plan_.pedestrianCount;
    }
    if (plan_.pedestrians.empty() && !layout.walkPaths.empty())
        engine::Log::Info("city: the plan names no pedestrians; the pavements stay empty");

    engine::SceneObject& groups = Child(root_, "BornEnemyGroups");
    // Each patrol gets its points under one child and an empty holder beside them; no component is
    // added here.
    for (const PathLayout& p : layout.patrols) {
        engine::SceneObject& g = Child(groups, p.name);
        engine::SceneObject& isBorn = Child(g, "IsBorn");
        for (size_t k = 0; k < p.points.size(); ++k)
            roadPoint(isBorn, fmt::format("Point_{}", k), p.points[k]);
        Child(g, "Npc");
    }
}

}  // namespace city
