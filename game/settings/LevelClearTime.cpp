/*
 * Builds the result lines of a finished run from the scene's LevelTimer and writes them to a
 * label. The text is polled, so the label may be enabled before or after the run ends.
 */
#include "game/settings/LevelClearTime.h"

#include "game/settings/LevelTimer.h"

namespace game {

namespace {
std::string WithTime(const std::string& format, double seconds) {
    std::string out = format;
    const std::size_t at = out.find("{time}");
    // 6 is the length of "{time}". Only the first one is replaced, and a format without it is
    // returned unchanged.
    if (at != std::string::npos) out.replace(at, 6, LevelTimer::Format(seconds));
    return out;
}
}  // namespace

void LevelClearTime::Describe(engine::TypeBuilder& t) {
    t.Field("label", &LevelClearTime::label);
    t.Field("timeFormat", &LevelClearTime::timeFormat);
    t.Field("bestFormat", &LevelClearTime::bestFormat);
    t.Field("newBestText", &LevelClearTime::newBestText);
    t.Field("keptText", &LevelClearTime::keptText);
}

void LevelClearTime::OnCreated() {
    if (!label) label.Reset(Object().Get<engine::UiText>());
}

std::string LevelClearTime::Text() const {
    const LevelTimer* timer = LevelTimer::instance(Svc()).Get();
    if (!timer || !timer->Finished()) return {};
    std::string text = WithTime(timeFormat, timer->Elapsed());
    // Tested first because a record run can have a previous best too, which would otherwise be
    // shown as the level's best.
    if (timer->NewBest())
        text += "\n" + newBestText + (timer->RunKept() ? keptText : std::string());
    else if (timer->PreviousBest())
        text += "\n" + WithTime(bestFormat, *timer->PreviousBest());
    return text;
}

void LevelClearTime::Update() {
    if (label) label->SetText(Text());
}

}  // namespace game
