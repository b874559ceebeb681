#include "game/flow/Typewriter.h"

#include "engine/input/Input.h"
#include "engine/ui/UiText.h"

namespace game {

namespace {

struct Piece {
    std::string bytes;
    // UTF-16 code units the piece stands for: 2 for a character outside the basic
    // plane, which the label still receives whole, since half of it is no text.
    int units = 1;
};

// Splits UTF-8 text into characters; a byte that starts no valid sequence travels
// alone, so nothing of the text is dropped.
std::vector<Piece> SplitCharacters(const std::string& text) {
    std::vector<Piece> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xF0 && lead <= 0xF4) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC2 && lead < 0xE0) length = 2;
        if (length > 1) {
            bool valid = i + length <= text.size();
            for (std::size_t k = 1; valid && k < length; ++k)
                valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (lead >= 0xF5 || !valid) length = 1;
        }
        out.push_back({text.substr(i, length), length == 4 ? 2 : 1});
        i += length;
    }
    return out;
}

}  // namespace

bool Typewriter::GoesOn(const engine::Input& input) {
    return input.Held(engine::Key::A) || input.Pressed(engine::Key::Enter) || input.PadPressed(engine::PadButton::Y);
}

engine::Sequence Typewriter::Write(const engine::Input& input, std::string text, float interval, engine::FontRef font,
                                   engine::Color color, engine::Ref<engine::UiText> holder,
                                   std::function<bool()> tapped, std::function<void()> finish) {
    if (engine::UiText* label = holder.Get()) label->text.clear();
    for (const Piece& piece : SplitCharacters(text)) {
        for (int unit = 0; unit < piece.units; ++unit) {
            if (engine::UiText* label = holder.Get()) {
                label->color = color;
                label->font = font;
                if (unit == 0) label->text += piece.bytes;
            }
            co_await engine::WaitSeconds{interval};
        }
    }
    const engine::Input* keys = &input;
    // A named awaitable: g++ 12 destroys a temporary co_await operand twice.
    engine::WaitUntil goOn{[keys, tapped] { return GoesOn(*keys) || (tapped && tapped()); }};
    co_await goOn;
    if (engine::UiText* label = holder.Get()) label->text.clear();
    if (finish) finish();
}

}  // namespace game
