/*
 * Registers the visibility methods under the names by which data can call them.
 */
#include "engine/ui/Panel.h"

namespace engine {

void Panel::Describe(TypeBuilder& t) {
    t.Operation("Show", &Panel::Show)
        .Operation("Hide", &Panel::Hide)
        .Operation("Toggle", &Panel::Toggle)
        .Operation("SetVisible", &Panel::SetVisible);
}

}  // namespace engine
