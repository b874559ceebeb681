/*
 * Turns a song name into a finished stereo loop. ComposeSong fetches a fixed recipe from SongFor,
 * sizes a wrapping Mix from its bar count and tempo, has Render add the voices, and normalizes the
 * sum last. Render lays bass, harmony and drums bar by bar, then the melody in two-bar phrases;
 * both passes ask the same chordAt, so they agree on the chord. Randomness enters only through the
 * phrases, drawn in a fixed order from a generator seeded by the recipe.
 */
#include "Composer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

namespace {

/// Fixed-seed generator so every run writes the same tune.
class Dice {
public:
    // The + 1 keeps seed 0 from giving a zero state, from which xorshift would return 0 for ever.
    explicit Dice(std::uint64_t seed) : s_(seed * 2654435761u + 1) {}
    std::uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return static_cast<std::uint32_t>(s_ >> 11);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint64_t s_;
};

using Scale = std::array<int, 7>;
// Semitones above the tonic for the seven degrees; Pitch adds 12 for each octave.
constexpr Scale kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr Scale kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr Scale kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr Scale kMixolydian{0, 2, 4, 5, 7, 9, 10};
constexpr Scale kHarmonic{0, 2, 3, 5, 7, 8, 11};

enum class Drums { None, Soft, Rock, Drive, Gallop };

// SongFor fills this by position, so a field that is added or moved must be matched in each of its
// rows.
struct Song {
    int seed;
    double bpm;
    // Keep it even, as the melody goes by pairs of bars; 0 marks an unknown song.
    int bars;
    int root;  ///< MIDI note of the key's tonic in the bass register
    Scale scale;
    std::vector<int> progressionA;  ///< scale degrees of the chords, one a bar
    std::vector<int> progressionB;
    Drums drums;
    Wave lead;
    double leadDuty;
    // Tested apart from pad: menu, cutscene and level3 set both and get both.
    bool arpeggio;
    bool busyBass;
    double echo;  ///< wet share of the echo
    bool pad;     ///< long chord pads instead of plucked arps
};

// Degrees run on past the octave in both directions. Degree 9 is octave 1, step 2, so a major
// scale on 43 gives 43 + 4 + 12 = 59.
int Pitch(const Song& s, int degree) {
    // Plain division rounds toward zero, which would give a negative step below the root. The
    // second form rounds down: -1 becomes octave -1, step 6, and -7 octave -1, step 0.
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int d = degree - octave * 7;
    return s.root + s.scale[static_cast<std::size_t>(d)] + 12 * octave;
}

Tone Kick() {
    Tone t;
    t.wave = Wave::Sine;
    t.freq = 160;
    t.freqEnd = 40;
    t.volume = 0.8;
    t.env = {0.001, 0.12, 0.0, 0.02};
    return t;
}

Tone Snare() {
    Tone t;
    t.wave = Wave::Noise;
    t.freq = 9000;
    t.lowpass = 6000;
    t.volume = 0.35;
    t.env = {0.001, 0.12, 0.0, 0.03};
    return t;
}

Tone Hat(bool open) {
    Tone t;
    t.wave = Wave::Noise;
    t.freq = 20000;
    t.highpass = 7000;
    t.volume = 0.16;
    t.pan = 0.3;
    t.env = {0.001, open ? 0.09 : 0.025, 0.0, 0.01};
    return t;
}

// Times are in seconds: at 120 bpm a beat is 0.5, a bar 2 and an eighth 0.25. The recipe needs a
// nonzero bpm and a non-empty progressionA.
void Render(const Song& s, Mix& m) {
    const double beat = 60.0 / s.bpm;
    const double bar = beat * 4.0;
    const double eighth = beat / 2.0;
    Dice dice(static_cast<std::uint64_t>(s.seed));

    auto chordAt = [&](int barIndex) {
        // Bars 9-12 of each 16 take the B progression, the rest the A one.
        const bool b = !s.progressionB.empty() && (barIndex % 16) >= 8 && (barIndex % 16) < 12;
        const std::vector<int>& p = b ? s.progressionB : s.progressionA;
        // The bar number wraps over the progression's length. With four chords, bar 8 (counted
        // from 0) starts B on its first chord and bar 12 starts A again.
        return p[static_cast<std::size_t>(barIndex) % p.size()];
    };

    for (int b = 0; b < s.bars; ++b) {
        const double t0 = b * bar;
        const int chord = chordAt(b);
        // Bass.
        Tone bass;
        bass.wave = Wave::Triangle;
        bass.volume = 0.55;
        bass.env = {0.004, 0.1, 0.7, 0.04};
        const int root = Pitch(s, chord) - 12;
        if (s.busyBass) {
            // Offsets in semitones, not degrees: the root, a fifth (7) and an octave (12),
            // whatever the scale.
            const int pattern[8] = {0, 0, 12, 0, 7, 0, 12, 7};
            for (int i = 0; i < 8; ++i) {
                bass.freq = NoteHz(root + pattern[i]);
                m.Play(bass, t0 + i * eighth, eighth * 0.8);
            }
        } else {
            const int pattern[4] = {0, 7, 0, 12};
            for (int i = 0; i < 4; ++i) {
                bass.freq = NoteHz(root + pattern[i]);
                m.Play(bass, t0 + i * beat, beat * (s.pad ? 0.95 : 0.7));
            }
        }
        // Harmony: arpeggio or pad.
        const int tones[3] = {Pitch(s, chord + 7), Pitch(s, chord + 9), Pitch(s, chord + 11)};
        if (s.pad) {
            // The tones are degrees chord + 7, + 9 and + 11: root, third and fifth an octave up.
            // Taking every other degree lets the scale decide between major and minor.
            for (int k = 0; k < 3; ++k) {
                Tone pad;
                pad.wave = Wave::Triangle;
                pad.freq = NoteHz(tones[k]);
                pad.volume = 0.14;
                pad.pan = (k - 1) * 0.5;
                pad.vibratoDepth = 0.08;
                pad.env = {0.35, 0.5, 0.8, 0.6};
                m.Play(pad, t0, bar * 0.9);
            }
        }
        if (s.arpeggio) {
            const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            for (int i = 0; i < 8; ++i) {
                Tone a;
                a.wave = Wave::Square;
                a.duty = 0.25;
                a.freq = NoteHz(tones[order[i]] + (i >= 4 && s.pad ? 12 : 0));
                a.volume = 0.1;
                a.pan = (i % 2 == 0) ? -0.55 : 0.55;
                a.env = {0.002, 0.08, 0.25, 0.05};
                m.Play(a, t0 + i * eighth, eighth * 0.6);
            }
        }
        // Drums.
        for (int i = 0; i < 8; ++i) {
            // Steps are eighths, so even i are the four beats: 2 and 6 are beats two and four,
            // where the snare falls, and odd i lie between beats.
            const double t = t0 + i * eighth;
            switch (s.drums) {
                case Drums::None: break;
                case Drums::Soft:
                    if (i == 0 || i == 5) m.Play(Kick(), t, 0.05);
                    if (i % 2 == 1) m.Play(Hat(false), t, 0.02);
                    break;
                case Drums::Rock:
                    if (i == 0 || i == 3 || i == 4) m.Play(Kick(), t, 0.05);
                    if (i == 2 || i == 6) m.Play(Snare(), t, 0.08);
                    m.Play(Hat(i == 7), t, 0.02);
                    break;
                case Drums::Drive:
                    if (i % 2 == 0) m.Play(Kick(), t, 0.05);
                    if (i == 2 || i == 6) m.Play(Snare(), t, 0.08);
                    m.Play(Hat(false), t, 0.02);
                    // A second hat halfway through each eighth makes sixteen a bar.
                    m.Play(Hat(false), t + eighth / 2.0, 0.02);
                    break;
                case Drums::Gallop:
                    if (i == 0 || i == 1 || i == 4 || i == 5) m.Play(Kick(), t, 0.05);
                    if (i == 2 || i == 6) m.Play(Snare(), t, 0.08);
                    if (i % 2 == 1) m.Play(Hat(true), t, 0.02);
                    break;
            }
        }
    }

    // Melody: two-bar phrases in the form A A' B B' A A' C A'', each a rhythm and a
    // contour; strong beats land on chord tones.
    static const std::vector<std::vector<int>> kRhythms = {
        {2, 1, 1, 2, 2}, {1, 1, 1, 1, 2, 2}, {3, 1, 2, 2}, {2, 2, 2, 2}, {4, 2, 2}, {1, 1, 2, 1, 1, 2}, {2, 1, 1, 4}};
    // One entry a bar. rhythm holds lengths in eighths, and each row of kRhythms adds up to 8,
    // which keeps the notes inside their bar; steps has one move of -2 to 2 degrees for each note.
    struct Phrase {
        std::vector<int> rhythm[2];
        std::vector<int> steps[2];
    };
    auto makePhrase = [&]() {
        Phrase p;
        for (int h = 0; h < 2; ++h) {
            p.rhythm[h] = kRhythms[static_cast<std::size_t>(dice.Below(static_cast<int>(kRhythms.size())))];
            for (std::size_t i = 0; i < p.rhythm[h].size(); ++i) p.steps[h].push_back(dice.Below(5) - 2);
        }
        return p;
    };
    // The draws happen in this order, so swapping these lines changes the tunes.
    const Phrase A = makePhrase();
    const Phrase B = makePhrase();
    const Phrase C = makePhrase();
    // Capitals play a phrase as drawn, a and b reverse the last step of each bar, and z is A with
    // a forced ending. Sixteen bars use all eight letters; the cutscene's twelve stop after six.
    const char form[8] = {'A', 'a', 'B', 'b', 'A', 'a', 'C', 'z'};
    int degree = 9;  // the melody's scale degree, an octave and a third above the bass root
    for (int ph = 0; ph < s.bars / 2; ++ph) {
        const char f = form[ph % 8];
        const Phrase& p = (f == 'A' || f == 'a' || f == 'z') ? A : (f == 'B' || f == 'b') ? B : C;
        // degree carries on from phrase to phrase until an A starts it afresh.
        if (f == 'A') degree = 9;
        for (int h = 0; h < 2; ++h) {
            const int barIndex = ph * 2 + h;
            const int chord = chordAt(barIndex);
            int slot = 0;
            const std::vector<int>& rhythm = p.rhythm[h];
            for (std::size_t i = 0; i < rhythm.size(); ++i) {
                const bool last = (h == 1 && i + 1 == rhythm.size());
                int step = p.steps[h][i];
                if (f == 'a' || f == 'b') step = (i + 1 == rhythm.size()) ? -step : step;
                degree += step;
                // Slots 0 and 4 are beats one and three; the phrase's last note is snapped as
                // well.
                if (slot == 0 || slot == 4 || last) {
                    // Snap to the nearest chord tone of this bar.
                    int best = degree, bestD = 99;
                    for (int ct = chord + 7; ct <= chord + 7 + 14; ct += 2) {
                        const int rel = (ct - chord) % 7;
                        if (rel != 0 && rel != 2 && rel != 4) continue;
                        const int d = ct > degree ? ct - degree : degree - ct;
                        // Strictly less, so the lower of two equally near tones wins: from degree
                        // 8 on chord 0, 7 beats 9.
                        if (d < bestD) {
                            bestD = d;
                            best = ct;
                        }
                    }
                    degree = best;
                }
                // Placed after the snap so that it overrides it.
                if (f == 'z' && last) degree = 7 + 7;  // end the loop on the tonic
                if (degree < 6) degree += 3;
                if (degree > 15) degree -= 3;
                Tone lead;
                lead.wave = s.lead;
                lead.duty = s.leadDuty;
                lead.freq = NoteHz(Pitch(s, degree) + 12);
                lead.volume = s.lead == Wave::Triangle ? 0.4 : 0.2;
                lead.vibratoDepth = rhythm[i] >= 3 ? 0.25 : 0.0;
                lead.env = {0.006, 0.12, 0.55, 0.08};
                const double start = barIndex * bar + slot * eighth;
                m.Play(lead, start, rhythm[i] * eighth * 0.85);
                slot += rhythm[i];
            }
        }
    }
    // Placed after the last Play, when the voices are all in the mix. The delay is three quarters
    // of a beat, 0.375 s at 120 bpm.
    if (s.echo > 0.0) m.Echo(beat * 0.75, 0.35, s.echo);
}

Song SongFor(std::string_view name) {
    if (name == "menu") return {11, 110, 16, 43, kMajor, {0, 5, 3, 4}, {5, 3, 0, 4}, Drums::Soft, Wave::Square, 0.5, true, false, 0.35, true};
    if (name == "cutscene") return {23, 76, 12, 45, kMinor, {0, 5, 2, 6}, {3, 0, 4, 4}, Drums::None, Wave::Triangle, 0.5, true, false, 0.5, true};
    if (name == "level1") return {31, 140, 16, 48, kMajor, {0, 3, 4, 0}, {5, 3, 1, 4}, Drums::Rock, Wave::Square, 0.5, true, true, 0.2, false};
    if (name == "level2") return {41, 120, 16, 45, kMinor, {0, 5, 6, 4}, {3, 4, 0, 0}, Drums::Soft, Wave::Square, 0.25, true, true, 0.45, false};
    if (name == "level3") return {53, 130, 16, 46, kMixolydian, {0, 6, 3, 0}, {4, 3, 6, 4}, Drums::Rock, Wave::Square, 0.5, true, false, 0.25, true};
    if (name == "level4") return {67, 150, 16, 50, kDorian, {0, 3, 0, 6}, {2, 3, 4, 4}, Drums::Drive, Wave::Square, 0.25, true, true, 0.2, false};
    if (name == "level5") return {79, 160, 16, 40, kHarmonic, {0, 5, 3, 4}, {0, 6, 5, 4}, Drums::Gallop, Wave::Square, 0.5, true, true, 0.2, false};
    return {0, 0, 0, 0, kMajor, {}, {}, Drums::None, Wave::Square, 0.5, false, false, 0.0, false};
}

}  // namespace

std::optional<Mix> ComposeSong(std::string_view name) {
    const Song s = SongFor(name);
    // Must come before the length is worked out, as the unknown row's bpm is 0 too.
    if (s.bars == 0) return std::nullopt;
    // Four beats a bar, as in Render, or the loop would not close on a bar line: level2's 16 bars
    // at 120 bpm last 32 s.
    Mix m(s.bars * 4.0 * 60.0 / s.bpm, true);
    Render(s, m);
    m.Normalize(0.8);
    return m;
}

}  // namespace soundgen
