#pragma once

namespace engine {
class Registry;
/// Registers the audio components and installs the sound loader.
void RegisterAudioComponents(Registry& registry);
}  // namespace engine
