#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

/// An orthographic camera; the Renderer looks through the main one (tagged
/// "MainCamera", else the first live camera). Its object's position is the centre of
/// the view.
class Camera : public Behaviour {
public:
    /// Half the view height in world units (5.625 → 11.25 units tall, 64 px a unit
    /// at 720 lines).
    float orthographicSize = 5.625f;
    Color background{0.0f, 0.0f, 0.0f, 1.0f};

    static void Describe(TypeBuilder& t) {
        t.Field("orthographicSize", &Camera::orthographicSize);
        t.Field("background", &Camera::background);
    }

    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float halfHeightUnits) { orthographicSize = halfHeightUnits; }
    /// Half the view width in world units at the reference aspect (16:9).
    float HalfWidth() const;
    /// The main camera of `scene`, or null.
    static Camera* Main(Scene& scene);
};

}  // namespace engine
