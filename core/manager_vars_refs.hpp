#pragma once

#include "platform/engine/assets.h"

// Asset kinds the configuration names. Their services (rendering, UI, audio, scenes) provide the
// loaders; until then a reference keeps its name and is reported as unresolved.
namespace engine {
class Texture;
class Sprite;
class AudioClip;
struct Template;
}  // namespace engine

using TextureRef = engine::AssetRef<engine::Texture>;    ///< texture by name
using SpriteRef = engine::AssetRef<engine::Sprite>;      ///< UI sprite by name
using SoundRef = engine::AssetRef<engine::AudioClip>;    ///< sound clip by name
using TemplateRef = engine::AssetRef<engine::Template>;  ///< object template by name
