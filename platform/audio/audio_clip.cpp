/*
 * Takes over a clip's samples and measures their peak.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, bool loopable)
    : name_(std::move(name)), samples_(std::move(samples)), loopable_(loopable) {
    // Reads the member, because the parameter has been moved from by now.
    for (float s : samples_) peak_ = std::max(peak_, std::fabs(s));
}

}  // namespace engine
