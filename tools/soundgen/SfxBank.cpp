/*
 * Turns an effect's name into finished mono samples. Each recipe function builds a fresh Mix,
 * shapes a few Tones and places them with Play by start and length in seconds; the recipes share
 * no state. MakeEffect looks the name up in a table, runs the recipe, normalises the mix, lowers
 * it if it is too loud on average and fades its tail unless it loops. Because levels are settled
 * at the end, the volumes inside a recipe mainly balance its tones against each other.
 */
#include "SfxBank.h"

#include "SoundCatalog.h"
#include "Synth.h"

#include <algorithm>
#include <cmath>

#include <functional>
#include <map>
#include <string>

namespace soundgen {

namespace {

// Every effect is normalised to this level first. The loudness gain applied later is at most 1, so
// it can lower this peak but not raise it.
constexpr double kPeak = 0.89;    // about -1 dBFS
// Applied downwards alone: quieter effects are left as they are. A constant full square at peak
// 0.89 also has an RMS of 0.89, so it is scaled by about 0.36 and ends with a peak of 0.32.
constexpr double kMaxRms = 0.32;  // loudness ceiling

// Sets just the basics and leaves the other fields at Tone's defaults. Recipes that want a glide,
// filter or vibrato change the returned copy before playing it.
Tone Pulse(double hz, double duty, double vol, Envelope env) {
    Tone t;
    t.wave = Wave::Square;
    t.freq = hz;
    t.duty = duty;
    t.volume = vol;
    t.env = env;
    return t;
}

Tone Of(Wave w, double hz, double vol, Envelope env) {
    Tone t;
    t.wave = w;
    t.freq = hz;
    t.volume = vol;
    t.env = env;
    return t;
}

// The zero in third place leaves nothing to hold after the decay, so the tone dies away by itself.
// The braces fill Envelope by position, so the order of the four values matters.
Envelope Pluck(double decay, double release = 0.02) { return {0.002, decay, 0.0, release}; }

Mix Click() {
    Mix m(0.08, false);
    Tone t = Pulse(1400, 0.5, 0.5, Pluck(0.035));
    t.freqEnd = 900;
    m.Play(t, 0.0, 0.04);
    Tone n = Of(Wave::Noise, 9000, 0.2, Pluck(0.01));
    m.Play(n, 0.0, 0.01);
    return m;
}

Mix Jump() {
    Mix m(0.22, false);
    Tone t = Pulse(280, 0.25, 0.45, {0.003, 0.12, 0.3, 0.06});
    t.freqEnd = 820;
    m.Play(t, 0.0, 0.14);
    return m;
}

Mix Land() {
    Mix m(0.16, false);
    Tone b = Of(Wave::Sine, 140, 0.8, Pluck(0.09));
    b.freqEnd = 50;
    m.Play(b, 0.0, 0.1);
    Tone n = Of(Wave::Noise, 3000, 0.35, Pluck(0.06));
    n.lowpass = 1400;
    m.Play(n, 0.0, 0.06);
    return m;
}

Mix Footstep() {
    Mix m(0.07, false);
    Tone n = Of(Wave::Noise, 6000, 0.6, Pluck(0.035));
    n.lowpass = 2200;
    n.lowpassEnd = 600;
    m.Play(n, 0.0, 0.04);
    Tone b = Of(Wave::Sine, 110, 0.4, Pluck(0.03));
    b.freqEnd = 70;
    m.Play(b, 0.0, 0.03);
    return m;
}

Mix Coin() {
    Mix m(0.42, false);
    m.Play(Pulse(NoteHz(83), 0.5, 0.35, {0.002, 0.05, 0.8, 0.01}), 0.0, 0.06);
    // Starts at 0.06, exactly where the first note's length ends, so the two read as one quick
    // upward step.
    m.Play(Pulse(NoteHz(88), 0.5, 0.35, {0.002, 0.3, 0.0, 0.05}), 0.06, 0.3);
    m.Play(Of(Wave::Triangle, NoteHz(100), 0.15, Pluck(0.2)), 0.06, 0.2);
    return m;
}

Mix Hit() {
    Mix m(0.34, false);
    Tone t = Pulse(420, 0.5, 0.45, {0.002, 0.2, 0.2, 0.08});
    t.freqEnd = 110;
    m.Play(t, 0.0, 0.22);
    Tone n = Of(Wave::Noise, 5000, 0.5, Pluck(0.12));
    n.lowpass = 4000;
    n.lowpassEnd = 800;
    m.Play(n, 0.0, 0.12);
    return m;
}

Mix EnemyHit() {
    Mix m(0.2, false);
    Tone n = Of(Wave::Noise, 12000, 0.55, Pluck(0.05));
    n.lowpass = 7000;
    m.Play(n, 0.0, 0.05);
    Tone t = Pulse(260, 0.25, 0.5, Pluck(0.1));
    t.freqEnd = 90;
    m.Play(t, 0.005, 0.11);
    return m;
}

Mix GameOver() {
    Mix m(2.0, false);
    const int notes[] = {67, 63, 60, 55};
    for (int i = 0; i < 4; ++i) {
        Tone t = Pulse(NoteHz(notes[i]), 0.5, 0.32, {0.01, 0.2, 0.6, 0.25});
        t.vibratoDepth = i == 3 ? 0.4 : 0.15;
        // The first three notes fill 0.26 of each 0.3 s step. The last starts at 0.9 and is held
        // until 1.7, which leaves 0.3 s of the 2 s mix for its 0.25 release.
        const double len = i == 3 ? 0.8 : 0.26;
        m.Play(t, i * 0.3, len);
        Tone b = Of(Wave::Triangle, NoteHz(notes[i] - 12), 0.35, {0.01, 0.3, 0.5, 0.25});
        m.Play(b, i * 0.3, len);
    }
    return m;
}

Mix Finish() {
    Mix m(1.9, false);
    const int run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        m.Play(Pulse(NoteHz(run[i]), 0.25, 0.3, {0.003, 0.08, 0.5, 0.05}), i * 0.1, 0.09);
    }
    // The chord enters at 0.42, just after the run's last note ends at 0.39. Its notes are the
    // run's first three raised by 12, and the lowest gets a wider pulse than the other two.
    for (int n : {72, 76, 79}) {
        Tone t = Pulse(NoteHz(n + 12), n == 72 ? 0.5 : 0.25, 0.16, {0.01, 0.3, 0.5, 0.5});
        t.vibratoDepth = 0.2;
        m.Play(t, 0.42, 0.9);
    }
    m.Play(Of(Wave::Triangle, NoteHz(48), 0.5, {0.01, 0.3, 0.6, 0.5}), 0.42, 0.9);
    // Echo comes after the last Play here and in the other recipes that use it, when every tone is
    // already in the mix.
    m.Echo(0.12, 0.3, 0.5);
    return m;
}

Mix Dash() {
    Mix m(0.34, false);
    Tone n = Of(Wave::Noise, 14000, 0.6, {0.03, 0.2, 0.2, 0.08});
    n.lowpass = 600;
    n.lowpassEnd = 6000;
    m.Play(n, 0.0, 0.22);
    Tone t = Pulse(180, 0.125, 0.2, {0.005, 0.2, 0.0, 0.05});
    t.freqEnd = 520;
    m.Play(t, 0.0, 0.18);
    return m;
}

// `pitch` scales the filter sweep and the sine but not the noise rate or the highpass. At 0.75 the
// lowpass opens from 675 to 5250. Below a pitch of about 0.44 the sweep would start under the
// fixed 400 highpass. The mix is 0.1 s longer than the stroke to leave room for the release.
Mix Swing(double pitch, double length) {
    Mix m(length + 0.1, false);
    Tone n = Of(Wave::Noise, 16000, 0.7, {0.02, length * 0.8, 0.0, 0.05});
    n.lowpass = 900 * pitch;
    n.lowpassEnd = 7000 * pitch;
    n.highpass = 400;
    m.Play(n, 0.0, length);
    Tone r = Of(Wave::Sine, 700 * pitch, 0.12, Pluck(length));
    r.freqEnd = 1100 * pitch;
    m.Play(r, 0.02, length * 0.8);
    return m;
}

Mix Explosion() {
    Mix m(1.2, false);
    Tone n = Of(Wave::Noise, 9000, 0.8, {0.005, 0.9, 0.0, 0.2});
    n.lowpass = 5000;
    n.lowpassEnd = 200;
    m.Play(n, 0.0, 0.9);
    Tone b = Of(Wave::Sine, 90, 0.9, {0.005, 0.6, 0.0, 0.2});
    b.freqEnd = 28;
    m.Play(b, 0.0, 0.6);
    Tone c = Of(Wave::Noise, 2500, 0.4, Pluck(0.3));
    c.lowpass = 1500;
    m.Play(c, 0.08, 0.3);
    return m;
}

Mix Item() {
    Mix m(0.9, false);
    const int run[] = {76, 80, 83, 88, 92};
    for (int i = 0; i < 5; ++i) {
        m.Play(Pulse(NoteHz(run[i]), 0.5, 0.25, Pluck(0.12)), i * 0.06, 0.1);
        m.Play(Of(Wave::Triangle, NoteHz(run[i] - 12), 0.2, Pluck(0.15)), i * 0.06, 0.1);
    }
    m.Echo(0.09, 0.35, 0.6);
    return m;
}

Mix Heal() {
    Mix m(0.8, false);
    Tone t = Of(Wave::Triangle, NoteHz(72), 0.5, {0.02, 0.4, 0.3, 0.2});
    t.freqEnd = NoteHz(84);
    t.vibratoDepth = 0.3;
    t.vibratoDelay = 0.05;
    m.Play(t, 0.0, 0.45);
    // Four faint notes, 91 to 97 in steps of two, start every 0.09 s from 0.1. The last ends at
    // 0.43, just before the gliding tone's length runs out at 0.45.
    for (int i = 0; i < 4; ++i) m.Play(Pulse(NoteHz(91 + i * 2), 0.5, 0.08, Pluck(0.08)), 0.1 + i * 0.09, 0.06);
    return m;
}

Mix Door() {
    Mix m(0.9, false);
    Tone r = Of(Wave::Noise, 1800, 0.55, {0.05, 0.6, 0.4, 0.1});
    r.lowpass = 500;
    m.Play(r, 0.0, 0.65);
    // Eight short pulses alternate between 70 and 78 Hz, 0.08 s apart. The last ends at 0.61,
    // inside the 0.65 s rumble, and the closing thud follows at 0.66.
    for (int i = 0; i < 8; ++i) {
        Tone g = Pulse(70 + (i % 2) * 8, 0.3, 0.18, Pluck(0.05));
        m.Play(g, i * 0.08, 0.05);
    }
    Tone c = Of(Wave::Sine, 120, 0.8, Pluck(0.12));
    c.freqEnd = 55;
    m.Play(c, 0.66, 0.12);
    return m;
}

Mix CheckpointSound() {
    Mix m(1.2, false);
    Tone f = Of(Wave::Noise, 8000, 0.35, {0.1, 0.5, 0.2, 0.2});
    f.lowpass = 800;
    f.lowpassEnd = 3000;
    m.Play(f, 0.0, 0.6);
    m.Play(Of(Wave::Triangle, NoteHz(76), 0.45, {0.005, 0.6, 0.0, 0.2}), 0.05, 0.5);
    m.Play(Of(Wave::Triangle, NoteHz(83), 0.45, {0.005, 0.7, 0.0, 0.3}), 0.2, 0.6);
    m.Echo(0.15, 0.3, 0.5);
    return m;
}

Mix Buy() {
    Mix m(0.6, false);
    m.Play(Pulse(NoteHz(79), 0.5, 0.3, Pluck(0.06)), 0.0, 0.05);
    m.Play(Pulse(NoteHz(91), 0.5, 0.3, Pluck(0.3)), 0.06, 0.3);
    Tone s = Of(Wave::Noise, 15000, 0.2, Pluck(0.25));
    s.highpass = 5000;
    m.Play(s, 0.06, 0.25);
    return m;
}

Mix Error() {
    Mix m(0.45, false);
    m.Play(Pulse(NoteHz(50), 0.5, 0.35, {0.002, 0.05, 0.8, 0.03}), 0.0, 0.14);
    // The 0.03 s pause after the first note ends at 0.14 matches that note's release, so the two
    // buzzes stay distinct.
    m.Play(Pulse(NoteHz(46), 0.5, 0.35, {0.002, 0.05, 0.8, 0.05}), 0.17, 0.2);
    return m;
}

Mix GearSound() {
    Mix m(0.5, false);
    for (int i = 0; i < 6; ++i) {
        Tone t = Of(Wave::Noise, 11000, 0.5, Pluck(0.02));
        t.highpass = 2000;
        m.Play(t, i * 0.07, 0.02);
        m.Play(Pulse(1800 - i * 60, 0.5, 0.12, Pluck(0.015)), i * 0.07, 0.015);
    }
    return m;
}

Mix Break() {
    Mix m(0.55, false);
    // The gaps widen from 0.04 to 0.09 s, and each later burst is duller, quieter and slower to
    // decay, so the pieces seem to scatter. Keep as many entries here as the loop has passes.
    const double at[] = {0.0, 0.04, 0.09, 0.15, 0.24};
    for (int i = 0; i < 5; ++i) {
        Tone t = Of(Wave::Noise, 7000 - i * 900, 0.6 - i * 0.08, Pluck(0.06 + i * 0.02));
        t.lowpass = 5000 - i * 700;
        m.Play(t, at[i], 0.05);
    }
    Tone b = Of(Wave::Sine, 160, 0.6, Pluck(0.12));
    b.freqEnd = 70;
    m.Play(b, 0.0, 0.12);
    return m;
}

Mix Talk() {
    Mix m(0.06, false);
    m.Play(Pulse(620, 0.25, 0.4, Pluck(0.03)), 0.0, 0.03);
    return m;
}

Mix Spring() {
    Mix m(0.5, false);
    Tone t = Of(Wave::Sine, 200, 0.7, {0.003, 0.35, 0.2, 0.1});
    t.freqEnd = 700;
    t.vibratoDepth = 2.5;
    t.vibratoRate = 18.0;
    // With no delay the wobble starts with the note; the whole sound is just 0.35 s long.
    t.vibratoDelay = 0.0;
    m.Play(t, 0.0, 0.35);
    return m;
}

Mix Missile() {
    Mix m(0.6, false);
    Tone n = Of(Wave::Noise, 9000, 0.55, {0.05, 0.4, 0.3, 0.1});
    n.lowpass = 1200;
    n.lowpassEnd = 5000;
    m.Play(n, 0.0, 0.45);
    Tone t = Pulse(150, 0.5, 0.2, {0.02, 0.4, 0.2, 0.1});
    t.freqEnd = 400;
    m.Play(t, 0.0, 0.4);
    return m;
}

Mix Bat() {
    Mix m(0.25, false);
    for (int i = 0; i < 2; ++i) {
        Tone t = Of(Wave::Sine, 2600, 0.5, Pluck(0.05));
        t.freqEnd = 3800;
        m.Play(t, i * 0.09, 0.05);
    }
    return m;
}

// The ambient loops below are played over and over by the audio zones, so each is a
// looping mix: whatever runs past the end comes round to the start without a seam.

// Falling water: a steady low rush with a brighter hiss riding on it, and drops
// that plink here and there (the same ones every loop, placed by a fixed step).
Mix Water() {
    constexpr double kLength = 4.0;
    Mix m(kLength, true);
    // No attack, decay or release and a full sustain keep the noise level across the whole loop. A
    // fade at either end would be heard as a dip on every repeat.
    Tone rush = Of(Wave::Noise, 6000, 0.55, {0.0, 0.0, 1.0, 0.0});
    rush.lowpass = 700;
    m.Play(rush, 0.0, kLength);
    Tone hiss = Of(Wave::Noise, 12000, 0.18, {0.0, 0.0, 1.0, 0.0});
    hiss.lowpass = 3800;
    hiss.highpass = 1500;
    m.Play(hiss, 0.0, kLength);
    // Slow swells so the rush breathes instead of droning.
    for (int i = 0; i < 4; ++i) {
        // Swells start at 0.2, 1.2, 2.2 and 3.2 and last 1.2 s, so neighbours overlap by 0.2 s.
        // The last runs to 4.4 and relies on the looping mix to carry it round to the start.
        Tone swell = Of(Wave::Noise, 5000, 0.3, {0.6, 0.2, 0.7, 0.6});
        swell.lowpass = 450 + 150 * i;
        swell.lowpassEnd = 900;
        m.Play(swell, i * 1.0 + 0.2, 1.2);
    }
    double at = 0.13;
    for (int i = 0; i < 11; ++i) {
        // The remainder scatters the pitches between 900 and 1599 without a random source: 900,
        // then 1273, then 946.
        Tone drop = Of(Wave::Sine, 900 + (i * 373) % 700, 0.22, Pluck(0.05));
        drop.freqEnd = drop.freq * 1.8;
        m.Play(drop, at, 0.03);
        // Adds 0.29 s plus up to 0.2 s taken from the fractional part of i * 0.137. The eleventh
        // drop lands near 3.86 s, still inside the 4 s loop; a twelfth would start past its end.
        at += 0.29 + (i * 0.137 - std::floor(i * 0.137)) * 0.2;
    }
    return m;
}

// Wind through the ruins: low filtered noise whose cutoff rises and falls in long
// gusts, with a faint whistle at the top of each.
Mix Wind() {
    constexpr double kLength = 6.0;
    Mix m(kLength, true);
    Tone bed = Of(Wave::Noise, 4000, 0.35, {0.0, 0.0, 1.0, 0.0});
    bed.lowpass = 350;
    m.Play(bed, 0.0, kLength);
    // Uneven spacing keeps the gusts from sounding like a regular pulse. Each whistle enters 0.5 s
    // into its gust and slides down to 0.8 of its starting pitch.
    const double gusts[] = {0.0, 2.1, 3.9};
    for (int i = 0; i < 3; ++i) {
        Tone gust = Of(Wave::Noise, 5000, 0.5, {0.9, 0.4, 0.6, 0.9});
        gust.lowpass = 300;
        gust.lowpassEnd = 1100 + 200 * i;
        m.Play(gust, gusts[i], 1.4);
        Tone whistle = Of(Wave::Sine, 620 + 90 * i, 0.05, {0.7, 0.3, 0.5, 0.7});
        whistle.freqEnd = whistle.freq * 0.8;
        whistle.vibratoDepth = 0.4;
        whistle.vibratoRate = 3.0;
        m.Play(whistle, gusts[i] + 0.5, 1.0);
    }
    return m;
}

}  // namespace

std::vector<float> MakeEffect(std::string_view name) {
    // Built once, on the first call. std::less<> lets find take the string_view without making a
    // std::string. A name added to kEffects needs an entry here too, or RunAll stops with an error
    // when it gets an empty vector.
    static const std::map<std::string, std::function<Mix()>, std::less<>> kMakers = {
        {"click", Click},          {"jump", Jump},
        {"land", Land},            {"footstep", Footstep},
        {"coin", Coin},            {"hit", Hit},
        {"enemyhit", EnemyHit},    {"gameover", GameOver},
        {"finish", Finish},        {"dash", Dash},
        {"swing1", [] { return Swing(1.0, 0.16); }},
        {"swing2", [] { return Swing(0.75, 0.22); }},
        {"explosion", Explosion},  {"item", Item},
        {"heal", Heal},            {"door", Door},
        {"checkpoint", CheckpointSound}, {"buy", Buy},
        {"error", Error},          {"gear", GearSound},
        {"break", Break},          {"talk", Talk},
        {"spring", Spring},        {"missile", Missile},
        {"bat", Bat},              {"water", Water},
        {"wind", Wind}};
    const auto it = kMakers.find(name);
    if (it == kMakers.end()) return {};
    Mix m = it->second();
    // Must come before the RMS is measured: kMaxRms is a limit for sound already at kPeak,
    // whatever volumes the recipe used.
    m.Normalize(kPeak);
    std::vector<float> out = m.Mono();
    // Pure pulse waves read louder than noisy ones at the same peak: even them out.
    double energy = 0.0;
    for (float v : out) energy += static_cast<double>(v) * v;
    const double rms = std::sqrt(energy / static_cast<double>(out.size()));
    const double gain = rms > kMaxRms ? kMaxRms / rms : 1.0;
    // A 5 ms fade so an echo's tail never ends on a step; a loop's end runs on into
    // its start instead.
    const std::size_t fade = m.Loops() ? 0 : std::min<std::size_t>(out.size(), kSampleRate / 200);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Counts down to 1 at the last sample, so left - 1 cannot wrap below zero. For a one-shot
        // longer than 5 ms the fade covers 220 samples: the factor is 218/220 at left = 219 and
        // exactly 0 at the end. For a loop fade is 0, the test is never true and the division is
        // not reached.
        const std::size_t left = out.size() - i;
        const double f = left < fade ? static_cast<double>(left - 1) / fade : 1.0;
        out[i] = static_cast<float>(out[i] * gain * f);
    }
    return out;
}

}  // namespace soundgen
