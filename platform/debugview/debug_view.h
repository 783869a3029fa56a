#pragma once
// The debug view: colliders and contacts, or the navmesh, drawn as lines over the scene. F3
// cycles off → physics → navigation → off; the game's --debug-draw flag picks one at start.

#include "platform/physics/debug_lines.h"
#include "platform/render/components/renderer.h"

#include <optional>
#include <string_view>

namespace engine {

class World;

enum class DebugDrawMode : uint8_t { Off, Physics, Nav };

/// "physics" or "nav" as a mode; nothing for anything else.
std::optional<DebugDrawMode> ParseDebugDrawMode(std::string_view text);

/// Draws the debug view's lines as thin ribbons, with the line renderer's geometry.
class DebugLinesRenderer : public Renderer {
  public:
    DebugDrawMode mode = DebugDrawMode::Off;
    float width = 0.1f;  ///< metres
    static void Describe(TypeBuilder<DebugLinesRenderer>& t);

  protected:
    std::shared_ptr<engine::Material> DefaultMaterial() const override;
    void UpdateBounds(glm::mat4& model, Aabb& worldBounds) override;
    void AppendTo(ViewContext& context) override;

  private:
    DebugLines lines_;
    std::vector<glm::vec3> segment_ = std::vector<glm::vec3>(2);
};

/// The world's debug view: the mode, and F3.
class DebugView {
  public:
    /// The world's debug view, made on first use.
    static DebugView& Of(World& world);
    explicit DebugView(World& world);
    ~DebugView();
    DebugView(const DebugView&) = delete;
    DebugView& operator=(const DebugView&) = delete;

    DebugDrawMode Mode() const { return mode_; }
    /// Shows a mode (Off hides the lines).
    void SetMode(DebugDrawMode mode);

  private:
    World& world_;
    DebugDrawMode mode_ = DebugDrawMode::Off;
    int inputCallback_ = -1;
};

}  // namespace engine
