#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/type_builder.h"

namespace engine {

/// Swings bones below its object back and forth about a local axis, from their rest pose: a
/// quick look at skinning in test scenes without clips.
class BoneSwing : public Component {
  public:
    std::vector<std::string> bones;    ///< Names of descendants to swing ("LeftLowerArm").
    glm::vec3 axis{1.0f, 0.0f, 0.0f};  ///< Local axis of the swing.
    float degrees = 45.0f;             ///< Largest angle each way.
    float offset = 0.0f;               ///< Angle the swing is centred on.
    float period = 2.0f;               ///< Seconds per swing back and forth.

    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<BoneSwing>& t);

  private:
    std::vector<Handle<SceneObject>> found_;
    std::vector<glm::quat> rest_;
    float time_ = 0.0f;
};

/// The first descendant of `root` (depth first, `root` itself excluded) named `name`, or null.
SceneObject* FindDescendant(SceneObject& root, std::string_view name);

}  // namespace engine
