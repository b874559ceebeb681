#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

/// A group of UI objects shown and hidden together: its object's active flag. The
/// operations let buttons in the data open and close panels directly. A background
/// is an Image on the same object.
class Panel : public Behaviour {
public:
    static void Describe(TypeBuilder& t);

    void Show() { Object().SetActive(true); }
    void Hide() { Object().SetActive(false); }
    void Toggle() { Object().SetActive(!Object().ActiveSelf()); }
    void SetVisible(bool visible) { Object().SetActive(visible); }
    bool IsVisible() const { return Object().ActiveInHierarchy(); }
};

}  // namespace engine
