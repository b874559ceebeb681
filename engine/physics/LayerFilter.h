#pragma once

#include <box2d/box2d.h>

namespace engine {

class Layers;

/// Box2D's contact filter, driven by the layer table: two fixtures touch when the
/// collision matrix lets their colliders' layers touch. (Box2D's own filter bits
/// are 16 wide; the table has 32 layers.) Called by Box2D while it steps; it only
/// reads.
class LayerFilter final : public b2ContactFilter {
public:
    explicit LayerFilter(const Layers& layers) : layers_(layers) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

private:
    const Layers& layers_;
};

}  // namespace engine
