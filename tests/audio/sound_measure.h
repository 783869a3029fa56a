#pragma once
// Numbers that stand in for listening: loudness, length and brightness of a clip.

#include <algorithm>
#include <cmath>
#include <vector>

namespace audiotest {

struct SoundMeasure {
    float seconds = 0;
    float peak = 0;
    float rms = 0;
    /// Brightness in Hz: the RMS of the slope over the RMS of the signal, / 2π (exactly the
    /// frequency of a sine; the spectrum's second moment otherwise).
    float brightness = 0;
};

inline SoundMeasure Measure(const std::vector<float>& samples, float rate) {
    SoundMeasure m;
    m.seconds = float(samples.size()) / rate;
    double sum = 0, slope = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        m.peak = std::max(m.peak, std::fabs(samples[i]));
        sum += double(samples[i]) * samples[i];
        if (i > 0) {
            const double d = double(samples[i]) - samples[i - 1];
            slope += d * d;
        }
    }
    if (samples.empty() || sum <= 0) return m;
    m.rms = float(std::sqrt(sum / double(samples.size())));
    m.brightness = float(std::sqrt(slope / sum) * rate / (2.0 * 3.14159265358979));
    return m;
}

}  // namespace audiotest
