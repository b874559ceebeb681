/*
 * Chooses the next focus index by position or by order, keeping no state of its own; -1 means
 * there is nothing to choose.
 */
#include "engine/ui/FocusNavigator.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
glm::vec2 Centre(const SDL_FRect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }
// Off-axis distance counts double: the next button in a column beats a nearer one
// in the neighbouring column.
constexpr float kSideWeight = 2.0f;
// In view pixels; keeps rects level with the current one from counting as ahead.
constexpr float kMinAhead = 0.5f;
}  // namespace

int FocusNavigator::PickInDirection(const SDL_FRect& from, const std::vector<SDL_FRect>& rects,
                                    NavDirection direction, int exclude) {
    const glm::vec2 c = Centre(from);
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        if (i == exclude) continue;
        const glm::vec2 d = Centre(rects[i]) - c;  // view pixels, y down
        float ahead = 0.0f, side = 0.0f;
        switch (direction) {
            case NavDirection::Right: ahead = d.x; side = d.y; break;
            case NavDirection::Left: ahead = -d.x; side = d.y; break;
            case NavDirection::Down: ahead = d.y; side = d.x; break;
            case NavDirection::Up: ahead = -d.y; side = d.x; break;
            case NavDirection::None: return -1;
        }
        if (ahead < kMinAhead) continue;
        // A rect 100 ahead and in line scores 100 and beats one 60 ahead and 30 aside, which
        // scores 120. On a tie the lower index stays.
        const float score = ahead + kSideWeight * std::fabs(side);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

// A negative `current` means no focus yet and enters at the first or last index. Adding `count`
// before subtracting keeps the remainder from going negative: backwards from 0 of 3 gives 2.
int FocusNavigator::Cycle(int current, int count, bool backwards) {
    if (count <= 0) return -1;
    if (current < 0) return backwards ? count - 1 : 0;
    return backwards ? (current + count - 1) % count : (current + 1) % count;
}

}  // namespace engine
