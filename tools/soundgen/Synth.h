#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

/// The chip voices: pulse (square with a duty cycle), triangle, saw, sine and an
/// LFSR noise whose clock rate is the note's frequency.
enum class Wave { Square, Triangle, Saw, Sine, Noise };

/// Attack, decay and release in seconds; sustain as a level 0..1.
struct Envelope {
    double attack = 0.004;
    double decay = 0.08;
    double sustain = 0.6;
    double release = 0.06;
};

/// One note or sound event.
struct Tone {
    Wave wave = Wave::Square;
    double duty = 0.5;           ///< pulse width of Square, 0..1
    double freq = 440.0;         ///< Hz at the start
    double freqEnd = 0.0;        ///< Hz at the end of the release; 0 keeps `freq`
    double vibratoDepth = 0.0;   ///< semitones
    double vibratoRate = 5.5;    ///< Hz
    double vibratoDelay = 0.12;  ///< seconds before the vibrato sets in
    double volume = 0.5;
    double pan = 0.0;            ///< -1 left .. 1 right
    double lowpass = 0.0;        ///< one-pole low-pass cutoff in Hz at the start; 0 = off
    double lowpassEnd = 0.0;     ///< cutoff at the end; 0 keeps `lowpass`
    double highpass = 0.0;       ///< one-pole high-pass cutoff in Hz; 0 = off
    Envelope env;
};

/// A stereo buffer that notes are rendered into. A looping buffer wraps notes that
/// run past its end round to its start, so the last sample flows into the first
/// and the loop has no seam.
class Mix {
public:
    Mix(double seconds, bool loop);
    /// A buffer of exactly `frames` sample frames.
    static Mix OfFrames(std::size_t frames, bool loop);

    std::size_t Frames() const { return left_.size(); }
    /// Made to be played over and over.
    bool Loops() const { return loop_; }
    double Seconds() const;

    /// Renders `tone` from `start` seconds, held for `gate` seconds, then released.
    void Play(const Tone& tone, double start, double gate);
    /// A feedback echo; in a looping buffer the echoes wrap as well.
    void Echo(double delaySeconds, double feedback, double wet);
    /// Scales so the loudest sample has magnitude `peak`.
    void Normalize(double peak);

    const std::vector<float>& Left() const { return left_; }
    const std::vector<float>& Right() const { return right_; }
    /// Both channels averaged, for the mono effects.
    std::vector<float> Mono() const;

private:
    void Add(std::size_t frame, double l, double r);

    bool loop_;
    std::vector<float> left_;
    std::vector<float> right_;
};

/// MIDI note number to Hz (69 = A4 = 440 Hz).
double NoteHz(double midi);

}  // namespace soundgen
