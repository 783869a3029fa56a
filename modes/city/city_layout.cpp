/*
 * Computes a whole city as plain data from a plan, a seed and a name for messages. LayOutCity runs
 * a Planner through fixed stages: street lines per axis, streets and crossings, block kinds, block
 * contents, collapsible buildings, then paths. Stages read what earlier ones left behind, so their
 * order matters. Random choices come from one shared generator, rng_, so adding, dropping or
 * reordering a draw changes what is drawn after it for the same seed. Rects lie on the ground, so
 * their y holds world z. LayoutHash condenses a result into one number for comparing layouts.
 */
#include "modes/city/city_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "platform/engine/random.h"

namespace city {
namespace {

constexpr float kLaneWidth = 3.5f;
constexpr float kLampSpacing = 22.0f;

// Cross-street positions along one axis: each line's [start, end) and each block's start.
struct Axis {
    std::vector<float> lineStart, lineWidth, blockStart;
    float total = 0.0f;
};

// Walks the axis once, laying blocks + 1 lines with a block between each pair, then shifts the
// starts so that the middle is 0. With 2 blocks of 60, road 14, avenue 20 and aves {1}, the lines
// start at 0, 74 and 154 and total is 168; after the shift by 84 they start at -84, -10 and 70,
// and the blocks at -70 and 10.
Axis MakeAxis(int blocks, float blockSize, float road, float avenue, const std::vector<int>& aves) {
    Axis a;
    float at = 0.0f;
    for (int i = 0; i <= blocks; ++i) {
        const bool isAvenue = std::find(aves.begin(), aves.end(), i) != aves.end();
        a.lineStart.push_back(at);
        a.lineWidth.push_back(isAvenue ? avenue : road);
        at += a.lineWidth.back();
        if (i < blocks) {
            a.blockStart.push_back(at);
            at += blockSize;
        }
    }
    a.total = at;
    // Centre the city on the origin.
    const float half = at * 0.5f;
    for (float& v : a.lineStart) v -= half;
    for (float& v : a.blockStart) v -= half;
    return a;
}

// Two lanes each way need four lane widths plus 2 m to spare, so 16 m is the threshold: a 14 m
// road gets 1 per side, a 20 m avenue 2.
int LanesOf(float width) {
    return width >= 4 * kLaneWidth + 2.0f ? 2 : 1;
}

// Distance from a block's kerb to the middle of the lane nearest it, and to the parking strip.
float NearLaneOffset(float width) {
    // Lanes are counted out from the centre line, so the middle of the outermost one lies lanes -
    // 0.5 lane widths from it. At 14 m that leaves 7 - 1.75 = 5.25 to the kerb, at 20 m 10 - 5.25
    // = 4.75.
    return width * 0.5f - kLaneWidth * (float(LanesOf(width)) - 0.5f);
}
float ParkingOffset(float width) {
    // Half of what the lanes leave free on one side: (7 - 3.5) / 2 = 1.75 at 14 m.
    return (width * 0.5f - kLaneWidth * float(LanesOf(width))) * 0.5f;
}

// Mixed is just a filler when the name is unknown; the caller must look at ok first. The word
// "mixed" is itself unknown here, since cells are Mixed unless claimed.
BlockKind ParseKind(const std::string& kind, bool& ok) {
    ok = true;
    if (kind == "park") return BlockKind::Park;
    if (kind == "plaza") return BlockKind::Plaza;
    if (kind == "towers") return BlockKind::Towers;
    ok = false;
    return BlockKind::Mixed;
}

// Holds the state of a single layout run. plan_ is a reference, so the plan must outlive the
// planner, and Run moves out_ away, so a planner is good for one call.
class Planner {
  public:
    Planner(const CityPlan& plan, uint32_t seed, const std::string& planName)
        : plan_(plan), name_(planName), rng_(seed) {}

    CityLayout Run() {
        x_ = MakeAxis(plan_.blocksX, plan_.blockSize, plan_.roadWidth, plan_.avenueWidth,
                      plan_.avenuesX);
        z_ = MakeAxis(plan_.blocksZ, plan_.blockSize, plan_.roadWidth, plan_.avenueWidth,
                      plan_.avenuesZ);
        // LineX and LineZ take the far ends of the streets from bounds, so it must be set before
        // LayStreets.
        out_.bounds = {{-x_.total * 0.5f, -z_.total * 0.5f}, {x_.total * 0.5f, z_.total * 0.5f}};
        LayStreets();
        AssignBlocks();
        // FillBlock adds to buildings and props but not to blocks, so the reference b stays valid
        // through the loop.
        for (Block& b : out_.blocks) FillBlock(b);
        PickCollapsible();
        LayPaths();
        return std::move(out_);
    }

  private:
    Rect LineX(int i) const {  // a street running south-north at column line i
        return {{x_.lineStart[i], out_.bounds.min.y},
                {x_.lineStart[i] + x_.lineWidth[i], out_.bounds.max.y}};
    }
    Rect LineZ(int j) const {  // a street running west-east at row line j
        return {{out_.bounds.min.x, z_.lineStart[j]},
                {out_.bounds.max.x, z_.lineStart[j] + z_.lineWidth[j]}};
    }

    void LayStreets() {
        for (int i = 0; i <= plan_.blocksX; ++i)
            out_.streets.push_back({LineX(i), false, LanesOf(x_.lineWidth[i])});
        for (int j = 0; j <= plan_.blocksZ; ++j)
            out_.streets.push_back({LineZ(j), true, LanesOf(z_.lineWidth[j])});
        for (int i = 0; i <= plan_.blocksX; ++i)
            for (int j = 0; j <= plan_.blocksZ; ++j) {
                const Rect a = LineX(i), b = LineZ(j);
                out_.crossings.push_back({{a.min.x, b.min.y}, {a.max.x, b.max.y}});
                // Enemies enter in the middle of the crossing, at road level.
                const glm::vec2 c = out_.crossings.back().Center();
                out_.entryPoints.push_back({c.x, 0.0f, c.y});
            }
    }

    void AssignBlocks() {
        const int nx = plan_.blocksX, nz = plan_.blocksZ;
        // Cell (c, r) sits at r * nx + c and holds the index of the plan entry that claimed it, or
        // -1 while free.
        std::vector<int> owner(size_t(nx * nz), -1);
        std::vector<BlockKind> kinds(size_t(nx * nz), BlockKind::Mixed);
        for (size_t i = 0; i < plan_.blocks.size(); ++i) {
            const CityBlockPlan& p = plan_.blocks[i];
            const std::string label = fmt::format("{}: blocks[{}] \"{}\"", name_, i, p.name);
            bool known = false;
            const BlockKind kind = ParseKind(p.kind, known);
            if (!known) {
                out_.problems.push_back(fmt::format(
                    "{}: unknown kind \"{}\" (expected park, plaza or towers); left as streets",
                    label, p.kind));
                continue;
            }
            if (p.width < 1 || p.depth < 1 || p.x < 0 || p.z < 0 || p.x + p.width > nx ||
                p.z + p.depth > nz) {
                out_.problems.push_back(fmt::format(
                    "{}: columns {}..{}, rows {}..{} lie outside the {}x{} grid; left as streets",
                    label, p.x, p.x + p.width - 1, p.z, p.z + p.depth - 1, nx, nz));
                continue;
            }
            // The cells are tested before the first one is claimed, so a rejected entry leaves no
            // partial claim. The entry accepted earlier wins, and clash ends up with its index for
            // the message.
            int clash = -1;
            for (int c = p.x; c < p.x + p.width && clash < 0; ++c)
                for (int r = p.z; r < p.z + p.depth && clash < 0; ++r)
                    clash = owner[size_t(r * nx + c)];
            if (clash >= 0) {
                out_.problems.push_back(fmt::format("{}: overlaps blocks[{}] \"{}\"; left out",
                                                    label, clash,
                                                    plan_.blocks[size_t(clash)].name));
                continue;
            }
            for (int c = p.x; c < p.x + p.width; ++c)
                for (int r = p.z; r < p.z + p.depth; ++r) {
                    owner[size_t(r * nx + c)] = int(i);
                    kinds[size_t(r * nx + c)] = kind;
                }
        }
        // Row by row, so a block's index in out_.blocks equals its cell index. This order also
        // sets the order of the random draws when the blocks are filled.
        for (int r = 0; r < nz; ++r)
            for (int c = 0; c < nx; ++c) {
                Block b;
                const int o = owner[size_t(r * nx + c)];
                b.name = o >= 0 ? fmt::format("{}_{}_{}", plan_.blocks[size_t(o)].name, c, r)
                                : fmt::format("Block_{}_{}", c, r);
                b.column = c;
                b.row = r;
                b.kind = kinds[size_t(r * nx + c)];
                b.area = {{x_.blockStart[c], z_.blockStart[r]},
                          {x_.blockStart[c] + plan_.blockSize, z_.blockStart[r] + plan_.blockSize}};
                out_.blocks.push_back(std::move(b));
            }
    }

    // The street beside each side of a block: 0 south, 1 east, 2 north, 3 west.
    float SideStreetWidth(const Block& b, int side) const {
        // Line n lies just before block n, so the south and west streets share the block's index
        // and the north and east ones are one further.
        switch (side) {
            case 0:
                return z_.lineWidth[size_t(b.row)];
            case 1:
                return x_.lineWidth[size_t(b.column + 1)];
            case 2:
                return z_.lineWidth[size_t(b.row + 1)];
            default:
                return x_.lineWidth[size_t(b.column)];
        }
    }

    // Picks at random among the styles whose range covers height. If none does, height itself is
    // moved to the nearest end of the closest range, so the caller must go on with the changed
    // value. plan_.styles must not be empty.
    int PickStyle(float& height) {
        std::vector<int> fits;
        for (size_t s = 0; s < plan_.styles.size(); ++s)
            if (height >= plan_.styles[s].minHeight && height <= plan_.styles[s].maxHeight)
                fits.push_back(int(s));
        if (fits.empty()) {  // none covers it: the nearest style's range decides
            int best = 0;
            float bestGap = 1e9f;
            for (size_t s = 0; s < plan_.styles.size(); ++s) {
                const BuildingStyle& st = plan_.styles[s];
                // How far height lies outside the range. For 55 with styles 20..40 and 60..90 the
                // gaps are 15 and 5, so the second is taken and height becomes 60; on a tie the
                // earlier style stays.
                const float gap = std::max(st.minHeight - height, height - st.maxHeight);
                if (gap < bestGap) bestGap = gap, best = int(s);
            }
            const BuildingStyle& st = plan_.styles[size_t(best)];
            height = std::clamp(height, st.minHeight, st.maxHeight);
            return best;
        }
        return fits[size_t(rng_.Range(0, int(fits.size()) - 1))];
    }

    float Storeys(float h) const {
        // Rounds to whole storeys, at least two: with storeys of 3.5 m, a height of 24 is 6.86
        // storeys, which gives 7 and so 24.5 m.
        return std::max(2.0f, std::round(h / plan_.storeyHeight)) * plan_.storeyHeight;
    }

    void FillBlock(Block& b) {
        switch (b.kind) {
            case BlockKind::Park:
                FillPark(b);
                break;
            case BlockKind::Plaza:
                FillPlaza(b);
                break;
            default:
                FillBuildings(b);
                break;
        }
        StreetFurniture(b);
    }

    void FillBuildings(const Block& b) {
        const float sw = plan_.sidewalkWidth;
        const Rect lot{b.area.min + sw, b.area.max - sw};
        const bool towers = b.kind == BlockKind::Towers;
        const int cols = towers ? 2 : rng_.Range(2, 3), rows = 2;
        std::vector<float> xs{lot.min.x}, zs{lot.min.y};
        const float lx = lot.Size().x, lz = lot.Size().y;
        if (cols == 2) {
            xs.push_back(lot.min.x + lx * rng_.Range(0.35f, 0.65f));
        } else {
            // The two ranges do not meet, so the cuts stay in order and the middle column keeps
            // about a fifth of the lot or more.
            const float a = rng_.Range(0.25f, 0.4f), c = rng_.Range(0.6f, 0.75f);
            xs.push_back(lot.min.x + lx * a);
            xs.push_back(lot.min.x + lx * c);
        }
        xs.push_back(lot.max.x);
        zs.push_back(lot.min.y + lz * rng_.Range(0.35f, 0.65f));
        zs.push_back(lot.max.y);
        // Taller towards the middle of the city.
        const glm::vec2 c = b.area.Center();
        const float reach = glm::length(out_.bounds.max);
        const float centrality = 1.0f - std::min(1.0f, glm::length(c) / reach);
        int k = 0;
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j) {
                Building bd;
                bd.name = fmt::format("Building_{}_{}_{}", b.column, b.row, k++);
                const float gap = 0.6f;
                bd.footprint = {{xs[i] + gap, zs[j] + gap}, {xs[i + 1] - gap, zs[j + 1] - gap}};
                // Before the random factor a mixed building is 76 m high at centrality 1 and about
                // 29 m at 0.5 (6 + 70 * 0.33); the power makes heights drop quickly away from the
                // middle.
                float h =
                    towers ? rng_.Range(84.0f, 132.0f)
                           : (6.0f + 70.0f * std::pow(centrality, 1.6f)) * rng_.Range(0.55f, 1.45f);
                if (!towers && rng_.Value() < 0.12f) h = rng_.Range(6.0f, 10.0f);  // corner shop
                bd.style = PickStyle(h);
                bd.height = Storeys(h);
                // PickStyle may have cut the height down to its style's maximum; this brings a
                // tower back up to 84 m, rounded to storeys.
                if (towers) bd.height = std::max(bd.height, Storeys(84.0f));
                out_.buildings.push_back(std::move(bd));
            }
    }

    void FillPark(const Block& b) {
        const glm::vec2 c = b.area.Center();
        const float half = plan_.blockSize * 0.5f;
        out_.props.push_back({PropKind::Fountain, {c.x, plan_.kerbHeight, c.y}, 0.0f, 0});
        // Trees scattered off the two paths that cross the park.
        for (int t = 0; t < 22; ++t) {
            const float x = rng_.Range(-half + 5, half - 5), z = rng_.Range(-half + 5, half - 5);
            // A rejected spot is not replaced, so a park has at most 22 trees. The last test keeps
            // a circle of 9 m round the fountain clear.
            if (std::abs(x) < 4.0f || std::abs(z) < 4.0f || glm::length(glm::vec2(x, z)) < 9)
                continue;
            // A braced list is evaluated left to right, so yaw is drawn before variant; plain
            // function arguments would not promise that order, and the layout depends on it.
            out_.props.push_back({PropKind::Tree,
                                  {c.x + x, plan_.kerbHeight, c.y + z},
                                  rng_.Range(0.f, 360.f),
                                  rng_.Range(0, 2)});
        }
        for (int s = 0; s < 4; ++s) {  // benches along the paths, facing them
            const float along = (s % 2 ? 1.0f : -1.0f) * 14.0f;
            const bool ns = s < 2;
            // Yaw 0 looks along +z and 90 along +x, so 270 turns a bench east of its path to face
            // west, and 180 turns one north of its path to face south.
            const glm::vec3 p = ns ? glm::vec3{c.x + 3.2f, plan_.kerbHeight, c.y + along}
                                   : glm::vec3{c.x + along, plan_.kerbHeight, c.y + 3.2f};
            out_.props.push_back({PropKind::Bench, p, ns ? 270.0f : 180.0f, 0});
            out_.props.push_back({PropKind::LampPost,
                                  p + (ns ? glm::vec3{0, 0, 5} : glm::vec3{5, 0, 0}),
                                  ns ? 270.0f : 180.0f, 1});
        }
    }

    void FillPlaza(const Block& b) {
        const glm::vec2 c = b.area.Center();
        out_.props.push_back({PropKind::Fountain, {c.x, plan_.kerbHeight, c.y}, 0.0f, 1});
        for (int i = 0; i < 8; ++i) {
            // The half step of 22.5 degrees keeps the ring off both axes, so the straight ways to
            // the fountain stay open. The plaza's own props use no random draws.
            const float a = glm::radians(45.0f * float(i) + 22.5f);
            const glm::vec2 d{std::cos(a), std::sin(a)};
            const glm::vec2 t = c + d * 17.0f, s = c + d * 10.0f;
            out_.props.push_back({PropKind::Tree, {t.x, plan_.kerbHeight, t.y}, 0.0f, 1});
            // Benches face the fountain.
            out_.props.push_back({PropKind::Bench,
                                  {s.x, plan_.kerbHeight, s.y},
                                  glm::degrees(std::atan2(-d.x, -d.y)),
                                  0});
        }
    }

    void StreetFurniture(const Block& b) {
        const float kerb = plan_.kerbHeight, inset = 0.7f;
        const bool trees = b.kind == BlockKind::Mixed && rng_.Value() < 0.5f;
        for (int side = 0; side < 4; ++side) {
            // Walk the side from one corner to the next, looking out to the street.
            const glm::vec2 corners[4] = {
                b.area.min, {b.area.max.x, b.area.min.y}, b.area.max, {b.area.min.x, b.area.max.y}};
            // The corners start in the south-west, so leg 0 is the south side, 1 east, 2 north and
            // 3 west, which is the numbering SideStreetWidth expects.
            const glm::vec2 from = corners[side], to = corners[(side + 1) % 4];
            const glm::vec2 dir = glm::normalize(to - from);
            const glm::vec2 out{dir.y, -dir.x};  // outward normal (the loop runs anticlockwise)
            const float yaw = glm::degrees(std::atan2(out.x, out.y));
            const float len = glm::length(to - from);
            // A 60 m side gives int(2.7) = 2 lamps, at 15 and 45 m, with a tree at 30 m if the
            // block has street trees. The lower limit of 1 gives short sides a lamp too.
            const int lamps = std::max(1, int(len / kLampSpacing));
            for (int i = 0; i < lamps; ++i) {
                const float t = (float(i) + 0.5f) / float(lamps);
                const glm::vec2 p = from + dir * (len * t) + out * -inset;
                out_.props.push_back({PropKind::LampPost, {p.x, kerb, p.y}, yaw, 0});
                if (trees && i + 1 < lamps) {
                    const float tt = (float(i) + 1.0f) / float(lamps);
                    const glm::vec2 q = from + dir * (len * tt) + out * -1.3f;
                    out_.props.push_back(
                        {PropKind::Tree, {q.x, kerb, q.y}, rng_.Range(0.f, 360.f), 0});
                }
            }
            // A traffic light on the corner, facing the oncoming side street.
            const glm::vec2 tl = from + dir * 1.2f + out * -0.8f;
            out_.props.push_back({PropKind::TrafficLight,
                                  {tl.x, kerb, tl.y},
                                  glm::degrees(std::atan2(-dir.x, -dir.y)),
                                  0});
            // Parked cars in the strip between kerb and lane.
            const float strip = ParkingOffset(SideStreetWidth(b, side));
            // Two parking slots a side, far enough apart that cars never overlap.
            for (float slot : {0.3f, 0.7f}) {
                if (rng_.Value() > 0.45f) continue;
                // With the shift the slots stay at least 0.67 - 0.33 = 0.34 of the side apart,
                // about 20 m on a 60 m side.
                const float t = slot + rng_.Range(-0.03f, 0.03f);
                const glm::vec2 p = from + dir * (len * t) + out * strip;
                const float carYaw = glm::degrees(std::atan2(dir.x, dir.y));
                out_.props.push_back(
                    {PropKind::ParkedCar, {p.x, 0.0f, p.y}, carYaw, rng_.Range(0, 5)});
            }
        }
    }

    void PickCollapsible() {
        std::vector<size_t> low;
        for (size_t i = 0; i < out_.buildings.size(); ++i)
            if (out_.buildings[i].height <= 45.0f) low.push_back(i);
        // A drawn building leaves low, so none gets two tags, and the first call has first choice.
        // If low runs out, fewer are tagged and no problem is reported.
        auto take = [&](int count, const char* tag) {
            for (int n = 0; n < count && !low.empty(); ++n) {
                const size_t pick = size_t(rng_.Range(0, int(low.size()) - 1));
                out_.buildings[low[pick]].tag = tag;
                low.erase(low.begin() + long(pick));
            }
        };
        take(plan_.collapsibleBroken, "BuildingCanBroken");
        take(plan_.collapsibleDestroy, "BuildingCanDestory");
    }

    // A loop round a block at `offset` outside its kerb (negative: on the pavement), keeping the
    // block on the traveller's right; two points per side.
    std::vector<glm::vec3> Loop(const Block& b, bool lane, float y) const {
        std::vector<glm::vec3> pts;
        // Clockwise seen from above: north side west to east, east side north to south, ...
        const glm::vec2 corner[4] = {
            {b.area.min.x, b.area.max.y}, b.area.max, {b.area.max.x, b.area.min.y}, b.area.min};
        const int sideOf[4] = {2, 1, 0, 3};  // the street beside each leg
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 a = corner[k], c = corner[(k + 1) % 4];
            const glm::vec2 dir = glm::normalize(c - a);
            const glm::vec2 out{-dir.y, dir.x};  // left of travel: away from the block
            const float off =
                lane ? NearLaneOffset(SideStreetWidth(b, sideOf[k])) : -plan_.sidewalkWidth * 0.5f;
            const float prevOff = lane ? NearLaneOffset(SideStreetWidth(b, sideOf[(k + 3) % 4]))
                                       : -plan_.sidewalkWidth * 0.5f;
            // Corner point: offset from both the incoming and the outgoing street.
            const glm::vec2 prevDir = glm::normalize(a - corner[(k + 3) % 4]);
            const glm::vec2 prevOut{-prevDir.y, prevDir.x};
            // With a 14 m road to the north and a 20 m avenue to the west, the first lane point
            // lies 5.25 north and 4.75 west of the block's north-west corner, where the two lane
            // middles meet.
            const glm::vec2 p0 = a + out * off + prevOut * prevOff;
            const glm::vec2 mid = (a + c) * 0.5f + out * off;
            pts.push_back({p0.x, y, p0.y});
            pts.push_back({mid.x, y, mid.y});
        }
        // Eight points; the first is not repeated at the end.
        return pts;
    }

    void LayPaths() {
        std::vector<size_t> pool;
        for (size_t i = 0; i < out_.blocks.size(); ++i)
            if (out_.blocks[i].kind == BlockKind::Mixed || out_.blocks[i].kind == BlockKind::Towers)
                pool.push_back(i);
        // Takes a random block out of pool so that it cannot be drawn twice. The pool must not be
        // empty, which the conditions of both loops below ensure.
        auto draw = [&]() {
            const size_t k = size_t(rng_.Range(0, int(pool.size()) - 1));
            const size_t b = pool[k];
            pool.erase(pool.begin() + long(k));
            return b;
        };
        // The authored traffic blocks come first, the rest are drawn.
        std::vector<size_t> chosen;
        for (const glm::vec2& cell : plan_.trafficBlocks) {
            // The search covers just the pool, so a park, a plaza, a cell outside the grid and a
            // repeated cell all end in the same message.
            const auto it = std::find_if(pool.begin(), pool.end(), [&](size_t i) {
                return out_.blocks[i].column == int(cell.x) && out_.blocks[i].row == int(cell.y);
            });
            if (it == pool.end()) {
                out_.problems.push_back(fmt::format(
                    "{}: trafficBlocks [{}, {}] is no block of buildings (or is named twice); "
                    "skipped",
                    name_, cell.x, cell.y));
                continue;
            }
            chosen.push_back(*it);
            pool.erase(it);
        }
        for (int n = 0; n < plan_.trafficLoops && (size_t(n) < chosen.size() || !pool.empty());
             ++n) {
            const Block& b = out_.blocks[size_t(n) < chosen.size() ? chosen[size_t(n)] : draw()];
            out_.carPaths.push_back({fmt::format("TrafficSystem_2_{}", n), Loop(b, true, 0.0f)});
            out_.walkPaths.push_back(
                {fmt::format("TrafficSystem_3_{}", n), Loop(b, false, plan_.kerbHeight)});
        }
        // Patrols draw from what the traffic left, so a block has either traffic or a patrol, not
        // both.
        for (int n = 0; n < plan_.roadGroups && !pool.empty(); ++n) {
            const Block& b = out_.blocks[draw()];
            out_.patrols.push_back(
                {fmt::format("BornEnemyGroup_{}", n), Loop(b, false, plan_.kerbHeight)});
        }
    }

    const CityPlan& plan_;
    std::string name_;
    engine::RandomGenerator rng_;
    Axis x_, z_;
    CityLayout out_;
};

// Folds bytes into h by xor and multiply, so the order of the calls counts. Values go in field by
// field, which keeps struct padding out of the hash.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void F(float v) { Bytes(&v, sizeof v); }
    void I(int v) { Bytes(&v, sizeof v); }
    void V(glm::vec3 v) { F(v.x), F(v.y), F(v.z); }
    void R(const Rect& r) { F(r.min.x), F(r.min.y), F(r.max.x), F(r.max.y); }
    // The length follows the text, so "ab", "c" and "a", "bc" feed in different bytes.
    void S(const std::string& s) { Bytes(s.data(), s.size()), I(int(s.size())); }
};

}  // namespace

CityLayout LayOutCity(const CityPlan& plan, uint32_t seed, const std::string& planName) {
    return Planner(plan, seed, planName).Run();
}

// Lists are hashed in their stored order. The crossings and problems do not go in, so a difference
// in those alone leaves the hash unchanged.
uint64_t LayoutHash(const CityLayout& layout) {
    Hasher h;
    h.R(layout.bounds);
    for (const Street& s : layout.streets) h.R(s.area), h.I(s.lanesPerSide);
    for (const Block& b : layout.blocks) h.S(b.name), h.I(int(b.kind)), h.R(b.area);
    for (const Building& b : layout.buildings)
        h.S(b.name), h.R(b.footprint), h.F(b.height), h.I(b.style), h.S(b.tag);
    for (const Prop& p : layout.props)
        h.I(int(p.kind)), h.V(p.position), h.F(p.yaw), h.I(p.variant);
    for (const glm::vec3& p : layout.entryPoints) h.V(p);
    for (const auto* list : {&layout.carPaths, &layout.walkPaths, &layout.patrols})
        for (const PathLayout& p : *list) {
            h.S(p.name);
            for (const glm::vec3& q : p.points) h.V(q);
        }
    return h.h;
}

}  // namespace city
