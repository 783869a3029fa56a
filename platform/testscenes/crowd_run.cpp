/*
 * Spawns a grid of navmesh agents and steers them in two stages: first to one shared point, then
 * to a slot each. Start has to run before Update, since it fills agents_ and slotOf_ in step, so
 * that index i means the same agent in both, and sizes slotTaken_ by goal slot. Update hands slots
 * to newcomers, then counts arrivals and logs once. Slot and GoalCenter hold the grid arithmetic
 * the other methods share.
 */
#include "platform/testscenes/crowd_run.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/material.h"

namespace engine {

void CrowdRun::Describe(TypeBuilder<CrowdRun>& t) {
    t.Name("CrowdRun")
        .Field("count", &CrowdRun::count)
        .Field("columns", &CrowdRun::columns)
        .Field("start", &CrowdRun::start)
        .Field("goal", &CrowdRun::goal)
        .Field("spacing", &CrowdRun::spacing)
        .Field("startSpacing", &CrowdRun::startSpacing)
        .Field("speed", &CrowdRun::speed)
        .Field("radius", &CrowdRun::radius)
        .Field("stoppingDistance", &CrowdRun::stoppingDistance)
        .Field("material", &CrowdRun::material);
}

// Fills the grid row by row: with 5 columns, index 7 is column 2 of row 1, so a gap of 2 gives
// first + (4, 0, 2). A column count below 1 is taken as 1, which avoids dividing by zero.
glm::vec3 CrowdRun::Slot(int index, const glm::vec3& first, float gap) const {
    const int cols = std::max(columns, 1);
    return first + glm::vec3(float(index % cols), 0, float(index / cols)) * gap;
}

// Rows round up, so a partly filled last row counts in full: 7 agents in 5 columns make 2 rows.
// The default 50 agents make 10 rows and a centre at goal + (4, 0, 9).
glm::vec3 CrowdRun::GoalCenter() const {
    const int cols = std::max(columns, 1);
    const int rows = (count + cols - 1) / cols;
    return goal + glm::vec3(float(cols - 1), 0, float(rows - 1)) * (spacing * 0.5f);
}

void CrowdRun::Start() {
    // A negative count would turn into a huge size_t, so it becomes an empty crowd instead.
    slotTaken_.assign(size_t(std::max(count, 0)), false);
    for (int i = 0; i < count; ++i) {
        SceneObject* o = GetWorld().CreateObject(fmt::format("Agent {}", i + 1));
        o->Transform().SetParent(&Transform(), false);
        o->Transform().SetPosition(Slot(i, start, startSpacing));
        // The agent stands on the navmesh; its capsule rises from there.
        SceneObject* look = GetWorld().CreateObject("Body");
        look->Transform().SetParent(&o->Transform(), false);
        // Half the capsule's height of 1.6 set below; change the two together.
        look->Transform().SetLocalPosition({0, 0.8f, 0});
        auto* body = look->AddComponent<MeshRenderer>();
        body->mesh.primitive = "capsule";
        body->mesh.radius = radius;
        body->mesh.height = 1.6f;
        body->mesh.segments = 12;
        body->RebuildMesh();
        if (auto m = material.Get()) body->SetSharedMaterial(std::move(m));
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->speed = speed;
        agent->radius = radius;
        agent->acceleration = 12;
        agent->stoppingDistance = stoppingDistance;
        agent->SetDestination(GoalCenter());
        agents_.push_back(agent);
        // Pushed with the agent to keep both lists aligned; -1 means no slot yet.
        slotOf_.push_back(-1);
    }
}

int CrowdRun::AtGoal() const {
    int n = 0;
    // The slot test comes first because an agent without one may have reached the shared middle,
    // which is no arrival.
    for (size_t i = 0; i < agents_.size(); ++i) n += slotOf_[i] >= 0 && agents_[i]->Reached();
    return n;
}

void CrowdRun::AssignSlots() {
    const glm::vec3 center = GoalCenter();
    // From the centre to the corner slot, plus two spacings of margin: with the defaults about
    // 9.85 + 4 = 13.85.
    const float reach = glm::distance(center, Slot(0, goal, spacing)) + 2 * spacing;
    for (size_t i = 0; i < agents_.size(); ++i) {
        if (slotOf_[i] >= 0) continue;
        const glm::vec3 p = agents_[i]->Transform().Position();
        if (glm::distance(p, center) > reach) continue;
        int best = -1;
        // Starts below zero so that a free slot at distance 0 can still be chosen; on a tie the
        // lower index wins.
        float farthest = -1;
        for (int s = 0; s < count; ++s) {
            const float d = glm::distance(p, Slot(s, goal, spacing));
            if (!slotTaken_[size_t(s)] && d > farthest) {
                farthest = d;
                best = s;
            }
        }
        // With no free slot the agent keeps its destination and is looked at again next frame.
        if (best < 0) continue;
        slotTaken_[size_t(best)] = true;
        slotOf_[i] = best;
        agents_[i]->SetDestination(Slot(best, goal, spacing));
    }
}

void CrowdRun::Update() {
    AssignSlots();
    // An empty crowd is never announced, and once announced_ is set the agents are no longer
    // counted.
    if (announced_ || agents_.empty() || AtGoal() < int(agents_.size())) return;
    announced_ = true;
    Log::Info("crowd \"{}\": all {} agents at the goal after {:.1f} s", Object().Name(),
              agents_.size(), Time::Time());
}

}  // namespace engine
