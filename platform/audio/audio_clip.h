#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound in memory: mono float samples in -1..1 at a fixed rate, made once at load.
class AudioClip {
  public:
    /// The rate every clip is synthesised at.
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples, bool loopable);

    /// The asset's name ("Sounds/Click").
    const std::string& Name() const { return name_; }
    /// The samples, mono, at kSampleRate.
    const std::vector<float>& Samples() const { return samples_; }
    /// Length in seconds.
    float Length() const { return float(samples_.size()) / float(kSampleRate); }
    /// True when the recipe was made to loop seamlessly (music beds, engine hums).
    bool Loopable() const { return loopable_; }
    /// The loudest sample's magnitude, 0..1.
    float Peak() const { return peak_; }

  private:
    std::string name_;
    std::vector<float> samples_;
    bool loopable_;
    float peak_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
