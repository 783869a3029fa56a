// The physics debug view: Bullet's wireframes of every collider and its contact points, with
// the service's colours (solid green, trigger yellow, resting grey, controllers blue).

#include "platform/physics/physics_impl.h"

namespace engine {

using detail::EntryKind;
using detail::PhysicsEntry;
using detail::ToGlm;

namespace {

// Adapts Bullet's debug drawer interface to DebugLines. It holds only a reference to the output,
// and each line takes whatever colour SetColor stored last, so the colour must be set before an
// object is drawn.
class LineCollector : public btIDebugDraw {
  public:
    explicit LineCollector(DebugLines& out) : out_(out) {}
    // Bullet's own colour argument is dropped, so the wireframe keeps the colour chosen for the
    // entry.
    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        out_.Add(ToGlm(from), ToGlm(to), color_);
    }
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                          const btVector3&) override {
        const Color red(1, 0.15f, 0.1f, 1);
        out_.Add(ToGlm(point), ToGlm(point + normal * 0.3f), red);
    }
    // Bullet declares these two pure virtual, so the empty bodies are needed to create the
    // collector at all.
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }
    void SetColor(const Color& c) { color_ = c; }

  private:
    DebugLines& out_;
    Color color_;
    int mode_ = DBG_DrawWireframe | DBG_DrawContactPoints;
};

// The order decides: a trigger is yellow whatever its activation state. Only dynamic bodies can
// turn grey, so static and kinematic entries fall through to green.
Color ColorOf(const PhysicsEntry& e) {
    if (e.IsTrigger()) return {1, 0.85f, 0.1f, 1};
    if (e.kind == EntryKind::Controller) return {0.3f, 0.5f, 1, 1};
    if (e.kind == EntryKind::Dynamic && e.co->getActivationState() == ISLAND_SLEEPING)
        return {0.55f, 0.55f, 0.55f, 1};
    return {0.2f, 1, 0.3f, 1};
}

}  // namespace

void PhysicsWorld::AppendDebugLines(DebugLines& out) const {
    const Impl& s = *impl_;
    LineCollector lines(out);
    btDiscreteDynamicsWorld& world = *s.dynamics;
    world.setDebugDrawer(&lines);  // debugDrawObject draws through the world's drawer
    for (const auto& e : s.entries) {
        lines.SetColor(ColorOf(*e));
        world.debugDrawObject(e->co->getWorldTransform(), e->co->getCollisionShape(),
                              btVector3(1, 1, 1));
    }
    // The collector lives on this stack frame, so the world must let go of it before returning.
    // The contact points below call it directly and do not need the world.
    world.setDebugDrawer(nullptr);
    const int n = s.dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = s.dispatcher->getManifoldByIndexInternal(i);
        // The signed distance is not tested, so points Bullet keeps for surfaces still slightly
        // apart are drawn too.
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& cp = m->getContactPoint(p);
            lines.drawContactPoint(cp.getPositionWorldOnB(), cp.m_normalWorldOnB, cp.getDistance(),
                                   0, btVector3(1, 0, 0));
        }
    }
}

}  // namespace engine
