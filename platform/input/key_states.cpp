/*
 * Keeps a short list of keys with one bit per source holding each, so a key stays held until its
 * last source lets go. Set and ReleaseAll both work through Apply, which marks presses and
 * releases; BeginFrame clears those marks, so it has to run before a frame's changes.
 */
#include "platform/input/key_states.hpp"

#include <algorithm>

namespace engine {

KeyStates::KeyStates() {
    entries_.reserve(32);
}

void KeyStates::BeginFrame() {
    // A key let go last frame stayed listed so that Released could report it; now it can go.
    std::erase_if(entries_, [](const Entry& e) { return e.sources == 0; });
    for (Entry& e : entries_) e.pressed = e.released = false;
}

void KeyStates::Set(int key, Source source, bool down) {
    if (key == 0) return;  // Key::Unknown: a key without a code is never held
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.key == key; });
    if (it == entries_.end()) {
        if (!down) return;
        entries_.push_back({key, 0, false, false});
        it = entries_.end() - 1;
    }
    Apply(*it, source, down);
}

void KeyStates::ReleaseAll(Source source) {
    for (Entry& e : entries_) Apply(e, source, false);
}

void KeyStates::Apply(Entry& e, Source source, bool down) {
    const bool wasHeld = e.sources != 0;
    e.sources = down ? (e.sources | source) : (e.sources & ~source);
    const bool held = e.sources != 0;
    // With keyboard (1) and injected (2) both holding, sources is 3; dropping the keyboard leaves
    // 2, so no release is marked yet.
    if (held && !wasHeld) e.pressed = true;
    if (!held && wasHeld) e.released = true;
}

bool KeyStates::Held(int key) const {
    const Entry* e = Find(key);
    return e && e->sources != 0;
}

bool KeyStates::Pressed(int key) const {
    const Entry* e = Find(key);
    return e && e->pressed;
}

bool KeyStates::Released(int key) const {
    const Entry* e = Find(key);
    return e && e->released;
}

const KeyStates::Entry* KeyStates::Find(int key) const {
    for (const Entry& e : entries_) {
        if (e.key == key) return &e;
    }
    return nullptr;
}

}  // namespace engine
