/*
 * Sums notes and effects into a stereo float buffer. Play works sample by sample: it advances the
 * oscillator phase, runs the optional low-pass and high-pass, applies the envelope and passes the
 * result to Add, which wraps or drops whatever lands past the end. Play calls may come in any
 * order, but Echo only repeats what the buffer already holds, and Normalize belongs last because
 * the other two change the peak.
 */
#include "Synth.h"

#include "SoundCatalog.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The release fades from the level reached at the gate, so a note let go during its attack doesn't
// jump. With attack 0.004 and gate 0.002 it fades from 0.5.
double EnvelopeAt(const Envelope& e, double t, double gate) {
    auto held = [&](double u) {
        if (u < e.attack) return u / std::max(1e-6, e.attack);
        const double d = u - e.attack;
        if (d < e.decay) return 1.0 - (1.0 - e.sustain) * (d / std::max(1e-6, e.decay));
        return e.sustain;
    };
    if (t < gate) return held(t);
    const double r = t - gate;
    if (r >= e.release) return 0.0;
    return held(gate) * (1.0 - r / std::max(1e-6, e.release));
}

}  // namespace

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Mix::Mix(double seconds, bool loop)
    : loop_(loop),
      left_(static_cast<std::size_t>(std::llround(seconds * kSampleRate)), 0.0f),
      right_(left_.size(), 0.0f) {}

// Sizes the channels directly, so the count doesn't pass through the rounding of seconds.
Mix Mix::OfFrames(std::size_t frames, bool loop) {
    Mix m(0.0, loop);
    m.left_.assign(frames, 0.0f);
    m.right_.assign(frames, 0.0f);
    return m;
}

double Mix::Seconds() const { return static_cast<double>(left_.size()) / kSampleRate; }

void Mix::Add(std::size_t frame, double l, double r) {
    if (frame >= left_.size()) {
        // A one-shot buffer drops the tail; a loop of 100 frames puts frame 105 at 5. The empty
        // check keeps the modulo from dividing by zero.
        if (!loop_ || left_.empty()) return;
        frame %= left_.size();
    }
    left_[frame] += static_cast<float>(l);
    right_[frame] += static_cast<float>(r);
}

void Mix::Play(const Tone& tone, double start, double gate) {
    const double length = gate + tone.env.release;
    const auto first = static_cast<std::size_t>(std::llround(std::max(0.0, start) * kSampleRate));
    const auto count = static_cast<std::size_t>(std::llround(length * kSampleRate));
    // Equal-power pan: the squares of the two gains sum to 2. Centre gives 1 and 1, hard left
    // about 1.414 and 0.
    const double panAngle = (std::clamp(tone.pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    const double gl = std::cos(panAngle) * std::sqrt(2.0);
    const double gr = std::sin(panAngle) * std::sqrt(2.0);
    // tone.freq must be above zero, as the slide ratio divides by it. A slide from 880 to 440 Hz
    // passes about 622 Hz halfway.
    const double endHz = tone.freqEnd > 0.0 ? tone.freqEnd : tone.freq;
    const double lpEnd = tone.lowpassEnd > 0.0 ? tone.lowpassEnd : tone.lowpass;
    double phase = 0.0;
    std::uint32_t lfsr = 0x7fff;
    double noise = 1.0;
    double lp = 0.0, hpIn = 0.0, hpOut = 0.0;
    // Slides are exponential: step the frequency and cutoff by a constant ratio.
    const double freqStep = count > 0 ? std::pow(endHz / tone.freq, 1.0 / count) : 1.0;
    const double cutStep = (tone.lowpass > 0.0 && count > 0) ? std::pow(lpEnd / tone.lowpass, 1.0 / count) : 1.0;
    const double hpA = tone.highpass > 0.0
                           ? (1.0 / (2.0 * kPi * tone.highpass)) / (1.0 / (2.0 * kPi * tone.highpass) + 1.0 / kSampleRate)
                           : 0.0;
    double baseHz = tone.freq;
    double cut = tone.lowpass;
    double lpA = tone.lowpass > 0.0 ? 1.0 - std::exp(-2.0 * kPi * cut / kSampleRate) : 0.0;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        // Vibrato bends only this sample's copy; baseHz keeps the plain slide, so the wobble
        // doesn't build up in it.
        double f = baseHz;
        baseHz *= freqStep;
        if (tone.vibratoDepth > 0.0 && t > tone.vibratoDelay) {
            const double ramp = std::min(1.0, (t - tone.vibratoDelay) / 0.15);
            f *= 1.0 + (std::pow(2.0, tone.vibratoDepth / 12.0) - 1.0) * ramp * std::sin(2.0 * kPi * tone.vibratoRate * t);
        }
        phase += f / kSampleRate;
        double v = 0.0;
        switch (tone.wave) {
            case Wave::Square: v = (phase - std::floor(phase)) < tone.duty ? 1.0 : -1.0; break;
            case Wave::Triangle: {
                const double p = phase - std::floor(phase);
                v = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
                break;
            }
            case Wave::Saw: v = 2.0 * (phase - std::floor(phase)) - 1.0; break;
            case Wave::Sine: v = std::sin(2.0 * kPi * phase); break;
            case Wave::Noise:
                // The register steps once per full cycle, more than once in a sample if the
                // frequency exceeds the sample rate, and the output holds in between. The seed
                // must not be zero, or the register would stay there.
                while (phase >= 1.0) {
                    phase -= 1.0;
                    const std::uint32_t bit = (lfsr ^ (lfsr >> 1)) & 1u;
                    lfsr = (lfsr >> 1) | (bit << 14);
                    noise = (lfsr & 1u) ? 1.0 : -1.0;
                }
                v = noise;
                break;
        }
        if (tone.lowpass > 0.0) {
            // The exponential is refreshed every 32 samples to save work, while the cutoff itself
            // moves on each one.
            if (cutStep != 1.0 && (n & 31u) == 0) {
                lpA = 1.0 - std::exp(-2.0 * kPi * cut / kSampleRate);
            }
            cut *= cutStep;
            lp += lpA * (v - lp);
            v = lp;
        }
        if (tone.highpass > 0.0) {
            hpOut = hpA * (hpOut + v - hpIn);
            hpIn = v;
            v = hpOut;
        }
        const double s = v * tone.volume * EnvelopeAt(tone.env, t, gate);
        Add(first + n, s * gl, s * gr);
    }
}

void Mix::Echo(double delaySeconds, double feedback, double wet) {
    const auto d = static_cast<std::size_t>(std::llround(delaySeconds * kSampleRate));
    const std::size_t n = left_.size();
    if (d == 0 || d >= n) return;
    std::vector<float> el(n, 0.0f), er(n, 0.0f);
    // Ping-pong: each repeat crosses to the other side. Looping buffers take two
    // passes so the tail of the loop feeds its start.
    const int passes = loop_ ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t j;
            if (i >= d) j = i - d;
            else if (loop_) j = i + n - d;
            else continue;
            // With feedback 0.5, a lone left sample of 1 at frame 0 gives 0.5 on the right at d
            // and 0.25 on the left at 2d. Values are assigned, not added, so the second pass
            // replaces the first instead of doubling it.
            el[i] = static_cast<float>((right_[j] + er[j]) * feedback);
            er[i] = static_cast<float>((left_[j] + el[j]) * feedback);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        left_[i] += static_cast<float>(el[i] * wet);
        right_[i] += static_cast<float>(er[i] * wet);
    }
}

void Mix::Normalize(double peak) {
    float m = 0.0f;
    for (std::size_t i = 0; i < left_.size(); ++i) m = std::max({m, std::fabs(left_[i]), std::fabs(right_[i])});
    if (m <= 0.0f) return;
    // One gain for both channels keeps the stereo balance: a loudest sample of 1.8 and a peak of
    // 0.9 halve everything.
    const float k = static_cast<float>(peak / m);
    for (std::size_t i = 0; i < left_.size(); ++i) {
        left_[i] *= k;
        right_[i] *= k;
    }
}

std::vector<float> Mix::Mono() const {
    std::vector<float> m(left_.size());
    for (std::size_t i = 0; i < m.size(); ++i) m[i] = 0.5f * (left_[i] + right_[i]);
    return m;
}

}  // namespace soundgen
