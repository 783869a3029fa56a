#pragma once

#include <string>

/// A named reference to an asset that may not exist yet; the name is kept as authored.
struct ConfigAssetRef {
    std::string name;  ///< asset name such as "Textures/Skin_0"; empty = none
    /// True when a name is set.
    bool IsSet() const { return !name.empty(); }
    bool operator==(const ConfigAssetRef&) const = default;
};

using TextureRef = ConfigAssetRef;   ///< texture by name
using SpriteRef = ConfigAssetRef;    ///< sprite by name
using SoundRef = ConfigAssetRef;     ///< sound clip by name
using TemplateRef = ConfigAssetRef;  ///< object template by name
