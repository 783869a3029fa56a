#pragma once

// Held / pressed-this-frame / released-this-frame state of keys that several sources (the
// keyboard, injected input, controller buttons bound to keys) can hold at once.

#include <cstdint>
#include <vector>

namespace engine {

class KeyStates {
  public:
    enum Source : std::uint8_t { kKeyboard = 1, kInjected = 2, kController = 4 };

    KeyStates();
    void BeginFrame();                            // forgets this frame's presses and releases
    void Set(int key, Source source, bool down);  // a source presses or releases a key
    void ReleaseAll(Source source);               // the source lets go of every key it holds
    bool Held(int key) const;                     // some source holds it
    bool Pressed(int key) const;                  // went down this frame
    bool Released(int key) const;                 // went up this frame

  private:
    struct Entry {
        int key;
        std::uint8_t sources;  // bit set of Source holding the key
        bool pressed;
        bool released;
    };
    static void Apply(Entry& entry, Source source, bool down);
    const Entry* Find(int key) const;
    std::vector<Entry> entries_;  // keys held or changed this frame: a short list
};

}  // namespace engine
