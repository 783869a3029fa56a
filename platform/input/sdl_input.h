#pragma once

// The one place SDL's input events meet the engine: turns them into the device reports of
// Input, maps SDL keycodes to the engine's keys and opens and closes the game controllers.
// Only the app's window driver (and the tests of this translation) include this header.

#include <vector>

#include "platform/input/keys.hpp"

union SDL_Event;

namespace engine {

class Input;

/// Feeds one Input from SDL's event queue.
class SdlInput {
  public:
    explicit SdlInput(Input& input);
    ~SdlInput();  // closes the game controllers it opened
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Passes on one SDL event; events without input in them are ignored.
    void HandleEvent(const SDL_Event& event);

    /// The engine's key for an SDL keycode (SDLK_j -> Key::J); Key::Unknown when it has none.
    static Key KeyFromSdl(int sdlKeycode);

  private:
    struct OpenPad {
        int id;        // SDL joystick instance id
        void* handle;  // SDL_GameController*
    };
    void Opened(int deviceIndex);
    void Closed(int id);

    Input& input_;
    std::vector<OpenPad> pads_;
};

}  // namespace engine
