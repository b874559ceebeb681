/*
 * Steps the windowed size through whole multiples of the base size and shows the current one on a
 * label. The config's width and height are the only state: Scale works the multiple out of them
 * each time, and Next writes the next pair back. The label is rebuilt every frame, so a size
 * changed elsewhere shows up too.
 */
#include "game/settings/WindowScaleSetting.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/EngineConfig.h"

namespace game {

using engine::Setting;

void WindowScaleSetting::Describe(engine::TypeBuilder& t) {
    t.Field("label", &WindowScaleSetting::label);
    t.Operation("Next", &WindowScaleSetting::Next);
}

int WindowScaleSetting::Scale() const {
    const engine::EngineConfig* config = Svc().config;
    if (!config) return 0;
    const int w = config->Integer(Setting::WindowWidth);
    const int h = config->Integer(Setting::WindowHeight);
    // Both sides must match the same multiple exactly: 1280×720 gives 2, while 1280×700 gives 0.
    for (int k = 1; k <= kMaxScale; ++k)
        if (w == k * kBaseWidth && h == k * kBaseHeight) return k;
    return 0;
}

int WindowScaleSetting::LargestScale() const {
    const engine::EngineConfig* config = Svc().config;
    if (!config || config->WindowLimitWidth() <= 0 || config->WindowLimitHeight() <= 0) return kMaxScale;
    // The tighter side decides: a limit of 1920×1000 gives min(3, 2) = 2. A limit smaller than the
    // base size gives 0, which the clamp raises to 1.
    const int fits = std::min(config->WindowLimitWidth() / kBaseWidth, config->WindowLimitHeight() / kBaseHeight);
    return std::clamp(fits, 1, kMaxScale);
}

void WindowScaleSetting::Next() {
    engine::EngineConfig* config = Svc().config;
    if (!config) return;
    const int largest = LargestScale();
    int current = Scale();
    // From a dragged size, go on from the multiple nearest to its height.
    if (current == 0)
        current = static_cast<int>(std::lround(static_cast<double>(config->Integer(Setting::WindowHeight)) / kBaseHeight));
    // The remainder wraps the largest scale back to 1: with largest 3, 2 goes to 3 and 3 goes to
    // 1. The clamp comes first, so a window above the largest also goes to 1. A dragged height of
    // 500 rounds to 1 and so goes to 2.
    const int next = std::clamp(current, 0, largest) % largest + 1;
    config->Set(Setting::WindowWidth, next * kBaseWidth);
    config->Set(Setting::WindowHeight, next * kBaseHeight);
    UpdateText();
}

void WindowScaleSetting::UpdateText() {
    const engine::EngineConfig* config = Svc().config;
    if (!label || !config) return;
    const int k = Scale();
    std::string text = k > 0 ? std::to_string(k) + "\xC3\x97"
                             : std::to_string(config->Integer(Setting::WindowWidth)) + "\xC3\x97" +
                                   std::to_string(config->Integer(Setting::WindowHeight));
    // In fullscreen the figures still describe the windowed size, and the suffix says so.
    if (config->Flag(Setting::Fullscreen)) text += " (windowed)";
    label->SetText(text);
}

}  // namespace game
