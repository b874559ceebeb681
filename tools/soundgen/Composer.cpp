#include "Composer.h"

#include "SoundCatalog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

double Track::Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }
double Track::LoopStartSeconds() const { return static_cast<double>(loopStart) / kSampleRate; }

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

/// What stays the same through a song: its tempo, key, chords, voices and groove.
struct SongStyle {
    int seed;
    double bpm;
    int root;  ///< MIDI note of the key's tonic in the bass register
    Scale scale;
    std::vector<int> progressionA;  ///< scale degrees of the chords, one a bar
    std::vector<int> progressionB;
    std::vector<int> progressionBridge;  ///< degrees in the bridge's key
    int bridgeShift;                     ///< semitones from the home key to the bridge's
    int introBars;
    int aBars;
    int bBars;
    int bridgeBars;  ///< the last of these is the turnaround back into A
    Drums drums;
    Wave lead;
    double leadDuty;
    // Tested apart from pad: menu, cutscene and level3 set both and get both.
    bool arpeggio;
    bool busyBass;
    double echo;  ///< wet share of the echo
    bool pad;     ///< long chord pads instead of plucked arps
};

enum class Section { Intro, A, B, Bridge, Turnaround };

/// One bar of the score: where it sits and which chord it carries.
struct Bar {
    Section section;
    int inSection;    ///< bar number from the section's first bar
    int sectionBars;  ///< bars in the section, the turnaround not counted
    int chord;        ///< scale degree of the chord
    int keyRoot;      ///< MIDI root of the key the chord is in
};

/// Seconds from the start of a buffer; bars are a whole number of frames so the same
/// bar lands on the same samples wherever it is rendered.
struct Clock {
    std::int64_t barFrames;
    double Bar() const { return static_cast<double>(barFrames) / kSampleRate; }
    double Beat() const { return Bar() / 4.0; }
    double Eighth() const { return Bar() / 8.0; }
    double BarStart(int bar) const { return static_cast<double>(bar * barFrames) / kSampleRate; }
};

int Pitch(const SongStyle& s, int keyRoot, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int d = degree - octave * 7;
    return keyRoot + s.scale[static_cast<std::size_t>(d)] + 12 * octave;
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

Tone Crash() {
    Tone t;
    t.wave = Wave::Noise;
    t.freq = 16000;
    t.highpass = 4000;
    t.volume = 0.2;
    t.pan = -0.3;
    t.env = {0.002, 0.7, 0.0, 0.1};
    return t;
}

/// The next groove up, for the B section's lift.
Drums Lifted(Drums d) {
    switch (d) {
        case Drums::Soft: return Drums::Rock;
        case Drums::Rock: return Drums::Drive;
        default: return d;
    }
}

void PlayGroove(Drums drums, Mix& m, double t0, const Clock& c) {
    const double eighth = c.Eighth();
    for (int i = 0; i < 8; ++i) {
        const double t = t0 + i * eighth;
        switch (drums) {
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

void PlayDrums(const SongStyle& s, const Bar& b, Mix& m, double t0, const Clock& c) {
    if (s.drums == Drums::None) {
        // A drumless song still marks its B section and turnaround with a soft hat.
        if (b.section == Section::B || b.section == Section::Turnaround)
            for (int i = 1; i < 8; i += 2) m.Play(Hat(false), t0 + i * c.Eighth(), 0.02);
        return;
    }
    const double eighth = c.Eighth();
    switch (b.section) {
        case Section::Intro:
            // The groove comes in for the intro's second half, kick and hats only.
            if (b.inSection * 2 < b.sectionBars) return;
            m.Play(Kick(), t0, 0.05);
            for (int i = 1; i < 8; i += 2) m.Play(Hat(false), t0 + i * eighth, 0.02);
            return;
        case Section::A: PlayGroove(s.drums, m, t0, c); return;
        case Section::B:
            if (b.inSection == 0) m.Play(Crash(), t0, 0.3);
            PlayGroove(Lifted(s.drums), m, t0, c);
            return;
        case Section::Bridge:
            // Half time: the floor drops away under the new key.
            if (b.inSection == 0) m.Play(Crash(), t0, 0.3);
            m.Play(Kick(), t0, 0.05);
            m.Play(Snare(), t0 + 4 * eighth, 0.08);
            for (int i = 0; i < 8; i += 2) m.Play(Hat(false), t0 + i * eighth, 0.02);
            return;
        case Section::Turnaround:
            // A fill that runs into the loop's first downbeat.
            m.Play(Kick(), t0, 0.05);
            m.Play(Kick(), t0 + 2 * eighth, 0.05);
            for (int i = 4; i < 8; ++i) m.Play(Snare(), t0 + i * eighth, 0.06);
            m.Play(Snare(), t0 + 7.5 * eighth, 0.04);
            return;
    }
}

void PlayBass(const SongStyle& s, const Bar& b, Mix& m, double t0, const Clock& c) {
    Tone bass;
    bass.wave = Wave::Triangle;
    bass.volume = 0.55;
    bass.env = {0.004, 0.1, 0.7, 0.04};
    const int root = Pitch(s, b.keyRoot, b.chord) - 12;
    auto eighths = [&](const std::array<int, 8>& pattern) {
        for (int i = 0; i < 8; ++i) {
            bass.freq = NoteHz(root + pattern[static_cast<std::size_t>(i)]);
            m.Play(bass, t0 + i * c.Eighth(), c.Eighth() * 0.8);
        }
    };
    auto quarters = [&](const std::array<int, 4>& pattern, double hold) {
        for (int i = 0; i < 4; ++i) {
            bass.freq = NoteHz(root + pattern[static_cast<std::size_t>(i)]);
            m.Play(bass, t0 + i * c.Beat(), c.Beat() * hold);
        }
    };
    switch (b.section) {
        case Section::Intro:
            bass.freq = NoteHz(root);
            m.Play(bass, t0, c.Beat() * 1.8);
            bass.freq = NoteHz(root + 7);
            m.Play(bass, t0 + 2 * c.Beat(), c.Beat() * 1.8);
            return;
        case Section::A:
            if (s.busyBass) eighths({0, 0, 12, 0, 7, 0, 12, 7});
            else quarters({0, 7, 0, 12}, s.pad ? 0.95 : 0.7);
            return;
        case Section::B:
            if (s.busyBass) eighths({0, 12, 7, 12, 0, 12, 10, 7});
            else eighths({0, 0, 7, 7, 12, 12, 7, 7});
            return;
        case Section::Bridge:
            bass.freq = NoteHz(root);
            m.Play(bass, t0, c.Beat() * 1.9);
            bass.freq = NoteHz(root + 7);
            m.Play(bass, t0 + 2 * c.Beat(), c.Beat() * 0.9);
            bass.freq = NoteHz(root + 12);
            m.Play(bass, t0 + 3 * c.Beat(), c.Beat() * 0.9);
            return;
        case Section::Turnaround: eighths({0, 0, 7, 0, 12, 10, 7, 5}); return;
    }
}

void PlayHarmony(const SongStyle& s, const Bar& b, Mix& m, double t0, const Clock& c) {
    const int tones[3] = {Pitch(s, b.keyRoot, b.chord + 7), Pitch(s, b.keyRoot, b.chord + 9),
                          Pitch(s, b.keyRoot, b.chord + 11)};
    const bool intro = b.section == Section::Intro;
    const bool bridge = b.section == Section::Bridge;
    if (s.pad || intro || bridge) {
        for (int k = 0; k < 3; ++k) {
            Tone pad;
            pad.wave = Wave::Triangle;
            pad.freq = NoteHz(tones[k]);
            pad.volume = s.pad ? 0.14 : 0.1;
            pad.pan = (k - 1) * 0.5;
            pad.vibratoDepth = 0.08;
            pad.env = {0.35, 0.5, 0.8, 0.6};
            m.Play(pad, t0, c.Bar() * 0.9);
        }
    }
    if (!s.arpeggio) return;
    // The intro's arps wait for its second half; the bridge keeps to its pads but for
    // one rising figure every other bar.
    if (intro && b.inSection * 2 < b.sectionBars) return;
    Tone a;
    a.wave = Wave::Square;
    a.duty = 0.25;
    a.volume = 0.1;
    a.env = {0.002, 0.08, 0.25, 0.05};
    if (bridge) {
        if (b.inSection % 2 == 1) return;
        for (int i = 0; i < 3; ++i) {
            a.freq = NoteHz(tones[i] + 12);
            a.pan = (i - 1) * 0.6;
            m.Play(a, t0 + (4 + i) * c.Eighth(), c.Eighth() * 0.6);
        }
        return;
    }
    if (b.section == Section::B) {
        // Sixteenths that climb and fall across two octaves.
        const int order[16] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 2, 3, 4, 5, 4, 3};
        const double sixteenth = c.Eighth() / 2.0;
        for (int i = 0; i < 16; ++i) {
            const int k = order[i];
            a.freq = NoteHz(tones[k % 3] + 12 * (k / 3));
            a.volume = 0.08;
            a.pan = (i % 2 == 0) ? -0.6 : 0.6;
            m.Play(a, t0 + i * sixteenth, sixteenth * 0.6);
        }
        return;
    }
    const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int i = 0; i < 8; ++i) {
        a.freq = NoteHz(tones[order[i]] + (i >= 4 && s.pad ? 12 : 0));
        a.pan = (i % 2 == 0) ? -0.55 : 0.55;
        m.Play(a, t0 + i * c.Eighth(), c.Eighth() * 0.6);
    }
}

/// A two-bar melodic idea: for each bar, note lengths in eighths and the scale steps
/// between notes.
struct Phrase {
    std::vector<int> rhythm[2];
    std::vector<int> steps[2];
};

Phrase MakePhrase(Dice& dice, const std::vector<std::vector<int>>& rhythms) {
    Phrase p;
    for (int h = 0; h < 2; ++h) {
        p.rhythm[h] = rhythms[static_cast<std::size_t>(dice.Below(static_cast<int>(rhythms.size())))];
        for (std::size_t i = 0; i < p.rhythm[h].size(); ++i) p.steps[h].push_back(dice.Below(5) - 2);
    }
    return p;
}

/// How a section's lead sounds.
struct LeadVoice {
    Tone tone;
    int octave = 12;           ///< semitones above the chord register
    bool harmonyBelow = false;  ///< a quiet triangle a third under the tune
};

/// Plays a section's tune: two-bar phrases in the form X x Y y X x Z z (lower case
/// the answer, its last step turned round), strong beats snapped to chord tones, the
/// last note on the tonic.
void PlayMelody(const SongStyle& s, const std::vector<Bar>& bars, int first, int count, const Phrase (&ideas)[3],
                const LeadVoice& voice, Mix& m, double startSeconds, const Clock& c) {
    static const char kForm[8] = {'X', 'x', 'Y', 'y', 'X', 'x', 'Z', 'z'};
    int degree = 9;  // the melody's scale degree, an octave and a third above the bass root
    for (int ph = 0; ph * 2 < count; ++ph) {
        const char f = kForm[ph % 8];
        const Phrase& p = (f == 'X' || f == 'x' || f == 'z') ? ideas[0] : (f == 'Y' || f == 'y') ? ideas[1] : ideas[2];
        if (f == 'X') degree = 9;
        for (int h = 0; h < 2 && ph * 2 + h < count; ++h) {
            const int local = ph * 2 + h;
            const Bar& bar = bars[static_cast<std::size_t>(first + local)];
            const bool finalBar = local + 1 == count;
            int slot = 0;
            const std::vector<int>& rhythm = p.rhythm[h];
            for (std::size_t i = 0; i < rhythm.size(); ++i) {
                const bool lastOfBar = i + 1 == rhythm.size();
                int step = p.steps[h][i];
                if ((f == 'x' || f == 'y') && lastOfBar) step = -step;
                degree += step;
                if (slot == 0 || slot == 4 || lastOfBar) {
                    int best = degree, bestD = 99;
                    for (int ct = bar.chord + 7; ct <= bar.chord + 7 + 14; ct += 2) {
                        const int rel = (ct - bar.chord) % 7;
                        if (rel != 0 && rel != 2 && rel != 4) continue;
                        const int d = std::abs(ct - degree);
                        if (d < bestD) {
                            bestD = d;
                            best = ct;
                        }
                    }
                    degree = best;
                }
                if (finalBar && lastOfBar) degree = 7 + 7;
                if (degree < 6) degree += 3;
                if (degree > 15) degree -= 3;
                Tone lead = voice.tone;
                lead.freq = NoteHz(Pitch(s, bar.keyRoot, degree) + voice.octave);
                lead.vibratoDepth = rhythm[i] >= 3 ? 0.25 : 0.0;
                const double start = startSeconds + c.BarStart(first + local) + slot * c.Eighth();
                const double gate = rhythm[i] * c.Eighth() * 0.85;
                m.Play(lead, start, gate);
                if (voice.harmonyBelow) {
                    Tone under;
                    under.wave = Wave::Triangle;
                    under.freq = NoteHz(Pitch(s, bar.keyRoot, degree - 2) + voice.octave - 12);
                    under.volume = 0.22;
                    under.pan = -0.3;
                    under.env = lead.env;
                    m.Play(under, start, gate);
                }
                slot += rhythm[i];
            }
        }
    }
}

/// The turnaround's pickup: a run down to the dominant that leads into A's first note.
void PlayPickup(const SongStyle& s, Mix& m, double t0, const Clock& c) {
    const int run[6] = {11, 10, 9, 8, 7, 6};
    const int lengths[6] = {2, 1, 1, 2, 1, 1};
    int slot = 0;
    for (int i = 0; i < 6; ++i) {
        Tone lead;
        lead.wave = s.lead;
        lead.duty = s.leadDuty;
        lead.volume = s.lead == Wave::Triangle ? 0.4 : 0.2;
        lead.env = {0.006, 0.12, 0.55, 0.08};
        lead.freq = NoteHz(Pitch(s, s.root, run[i] + 4) + 12);
        m.Play(lead, t0 + slot * c.Eighth(), lengths[i] * c.Eighth() * 0.85);
        slot += lengths[i];
    }
}

void PlayBar(const SongStyle& s, const Bar& b, Mix& m, double t0, const Clock& c) {
    PlayBass(s, b, m, t0, c);
    PlayHarmony(s, b, m, t0, c);
    PlayDrums(s, b, m, t0, c);
    if (b.section == Section::Turnaround) PlayPickup(s, m, t0, c);
}

void AddSection(std::vector<Bar>& bars, Section section, int count,
                const std::vector<int>& progression, int keyRoot) {
    for (int i = 0; i < count; ++i)
        bars.push_back({section, i, count, progression[static_cast<std::size_t>(i) % progression.size()], keyRoot});
}

/// Both the intro and the loop end on this bar, so the join into the loop's start is
/// the same whether it comes from the intro or from the loop's own end.
Bar Turnaround(const SongStyle& s) { return {Section::Turnaround, 0, 1, 4, s.root}; }

LeadVoice LeadFor(const SongStyle& s, Section section) {
    LeadVoice v;
    v.tone.wave = s.lead;
    v.tone.duty = s.leadDuty;
    v.tone.volume = s.lead == Wave::Triangle ? 0.4 : 0.2;
    v.tone.env = {0.006, 0.12, 0.55, 0.08};
    if (section == Section::B) {
        // A thinner pulse with a second voice under it.
        if (s.lead == Wave::Square) v.tone.duty = s.leadDuty < 0.3 ? 0.5 : 0.125;
        v.harmonyBelow = true;
    }
    if (section == Section::Bridge) {
        // A softer, singing voice over the new key.
        v.tone.wave = s.lead == Wave::Triangle ? Wave::Sine : Wave::Saw;
        v.tone.volume = s.lead == Wave::Triangle ? 0.4 : 0.14;
        v.tone.lowpass = 2400;
        v.tone.env = {0.03, 0.2, 0.7, 0.15};
        v.tone.vibratoDepth = 0.2;
    }
    return v;
}

Track Render(const SongStyle& s) {
    const Clock clock{std::llround(240.0 / s.bpm * kSampleRate)};
    Dice dice(static_cast<std::uint64_t>(s.seed));
    static const std::vector<std::vector<int>> kRhythms = {
        {2, 1, 1, 2, 2}, {1, 1, 1, 1, 2, 2}, {3, 1, 2, 2}, {2, 2, 2, 2}, {4, 2, 2}, {1, 1, 2, 1, 1, 2}, {2, 1, 1, 4}};
    static const std::vector<std::vector<int>> kLongRhythms = {{8}, {4, 4}, {6, 2}, {4, 2, 2}, {3, 3, 2}};
    const Phrase aIdeas[3] = {MakePhrase(dice, kRhythms), MakePhrase(dice, kRhythms), MakePhrase(dice, kRhythms)};
    const Phrase bIdeas[3] = {MakePhrase(dice, kRhythms), MakePhrase(dice, kRhythms), MakePhrase(dice, kRhythms)};
    const Phrase bridgeIdeas[3] = {MakePhrase(dice, kLongRhythms), MakePhrase(dice, kLongRhythms),
                                   MakePhrase(dice, kLongRhythms)};

    std::vector<Bar> intro;
    AddSection(intro, Section::Intro, s.introBars - 1, s.progressionA, s.root);
    intro.push_back(Turnaround(s));
    std::vector<Bar> loop;
    AddSection(loop, Section::A, s.aBars, s.progressionA, s.root);
    AddSection(loop, Section::B, s.bBars, s.progressionB, s.root);
    AddSection(loop, Section::Bridge, s.bridgeBars - 1, s.progressionBridge, s.root + s.bridgeShift);
    loop.push_back(Turnaround(s));

    Mix introMix = Mix::OfFrames(static_cast<std::size_t>(clock.barFrames * s.introBars), false);
    Mix loopMix = Mix::OfFrames(static_cast<std::size_t>(clock.barFrames) * loop.size(), true);
    for (std::size_t i = 0; i < intro.size(); ++i) PlayBar(s, intro[i], introMix, clock.BarStart(static_cast<int>(i)), clock);
    for (std::size_t i = 0; i < loop.size(); ++i) PlayBar(s, loop[i], loopMix, clock.BarStart(static_cast<int>(i)), clock);
    PlayMelody(s, loop, 0, s.aBars, aIdeas, LeadFor(s, Section::A), loopMix, 0.0, clock);
    PlayMelody(s, loop, s.aBars, s.bBars, bIdeas, LeadFor(s, Section::B), loopMix, 0.0, clock);
    PlayMelody(s, loop, s.aBars + s.bBars, s.bridgeBars - 1, bridgeIdeas, LeadFor(s, Section::Bridge), loopMix, 0.0,
               clock);
    if (s.echo > 0.0) {
        introMix.Echo(clock.Beat() * 0.75, 0.35, s.echo);
        loopMix.Echo(clock.Beat() * 0.75, 0.35, s.echo);
    }

    Track t;
    t.loopStart = introMix.Frames();
    const auto at = [&](int bar) { return t.loopStart + static_cast<std::size_t>(bar * clock.barFrames); };
    t.sections = {{"intro", 0}, {"A", at(0)}, {"B", at(s.aBars)}, {"bridge", at(s.aBars + s.bBars)}};
    t.left = introMix.Left();
    t.right = introMix.Right();
    t.left.insert(t.left.end(), loopMix.Left().begin(), loopMix.Left().end());
    t.right.insert(t.right.end(), loopMix.Right().begin(), loopMix.Right().end());
    float peak = 0.0f;
    for (std::size_t i = 0; i < t.left.size(); ++i) peak = std::max({peak, std::fabs(t.left[i]), std::fabs(t.right[i])});
    if (peak > 0.0f) {
        const float k = 0.8f / peak;
        for (std::size_t i = 0; i < t.left.size(); ++i) {
            t.left[i] *= k;
            t.right[i] *= k;
        }
    }
    return t;
}

// Section lengths are set so every song runs at least 90 s before it first repeats.
std::optional<SongStyle> StyleFor(std::string_view name) {
    using D = Drums;
    using W = Wave;
    if (name == "menu")
        return SongStyle{11, 110, 43, kMajor, {0, 5, 3, 4}, {5, 3, 0, 4}, {0, 3, 1, 4}, 5, 4, 16, 16, 8,
                         D::Soft, W::Square, 0.5, true, false, 0.35, true};
    if (name == "cutscene")
        return SongStyle{23, 76, 45, kMinor, {0, 5, 2, 6}, {3, 0, 4, 4}, {0, 5, 3, 6}, 5, 4, 12, 8, 8,
                         D::None, W::Triangle, 0.5, true, false, 0.5, true};
    if (name == "level1")
        return SongStyle{31, 140, 48, kMajor, {0, 3, 4, 0}, {5, 3, 1, 4}, {0, 5, 1, 4}, 5, 8, 16, 16, 16,
                         D::Rock, W::Square, 0.5, true, true, 0.2, false};
    if (name == "level2")
        return SongStyle{41, 120, 45, kMinor, {0, 5, 6, 4}, {3, 4, 0, 0}, {0, 3, 6, 4}, 5, 4, 16, 16, 12,
                         D::Soft, W::Square, 0.25, true, true, 0.45, false};
    if (name == "level3")
        return SongStyle{53, 130, 46, kMixolydian, {0, 6, 3, 0}, {4, 3, 6, 4}, {0, 3, 6, 3}, 5, 4, 16, 16, 16,
                         D::Rock, W::Square, 0.5, true, false, 0.25, true};
    if (name == "level4")
        return SongStyle{67, 150, 50, kDorian, {0, 3, 0, 6}, {2, 3, 4, 4}, {0, 5, 3, 4}, -2, 4, 24, 16, 16,
                         D::Drive, W::Square, 0.25, true, true, 0.2, false};
    if (name == "level5")
        return SongStyle{79, 160, 40, kHarmonic, {0, 5, 3, 4}, {0, 6, 5, 4}, {0, 5, 1, 4}, 5, 8, 24, 16, 16,
                         D::Gallop, W::Square, 0.5, true, true, 0.2, false};
    return std::nullopt;
}

}  // namespace

std::optional<Track> ComposeSong(std::string_view name) {
    const std::optional<SongStyle> s = StyleFor(name);
    if (!s) return std::nullopt;
    return Render(*s);
}

}  // namespace soundgen
