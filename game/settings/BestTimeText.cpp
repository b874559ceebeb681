/*
 * Fills a label with a level's best time on each enabling, from a BestTimes built on the spot;
 * OnCreated first falls back to the object's own UiText when no label is set.
 */
#include "game/settings/BestTimeText.h"

#include "engine/core/Log.h"
#include "game/settings/BestTimes.h"
#include "game/settings/LevelTimer.h"

namespace game {

void BestTimeText::Describe(engine::TypeBuilder& t) {
    t.Field("currentlevel", &BestTimeText::currentlevel);
    t.Field("label", &BestTimeText::label);
    t.Field("format", &BestTimeText::format);
    t.Field("noneText", &BestTimeText::noneText);
}

void BestTimeText::OnCreated() {
    if (!label) label.Reset(Object().Get<engine::UiText>());
}

void BestTimeText::OnEnabled() {
    if (!label || !Svc().log) return;
    const BestTimes times(Svc().dataDir, *Svc().log, Svc().dataAccess.LeaveFilesAlone());
    const std::optional<double> best = times.Best("Level" + std::to_string(currentlevel));
    if (!best) {
        label->SetText(noneText);
        return;
    }
    std::string text = format;
    const std::size_t at = text.find("{time}");
    // 6 is the length of "{time}"; only the first one is replaced, and a format without it is
    // shown unchanged.
    if (at != std::string::npos) text.replace(at, 6, LevelTimer::Format(*best));
    label->SetText(text);
}

}  // namespace game
