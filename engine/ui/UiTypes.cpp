/*
 * Binds the UI behaviour classes to the names that data files use. UiImage and UiText go by
 * "Image" and "Text", so the string, not the class name, must stay stable for existing data.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.Register<Canvas>("Canvas");
    registry.Register<UiRect>("UiRect");
    registry.Register<Panel>("Panel");
    registry.Register<UiImage>("Image");
    registry.Register<UiText>("Text");
    registry.Register<Button>("Button");
    registry.Register<Slider>("Slider");
}

}  // namespace engine
