#pragma once

#include "Vec2.h"

namespace artgen {

/// One frame of the hero, in hero space: pixels, origin between the feet on the
/// ground, x forward (the hero faces right), y up.
struct HeroPose {
    enum class Eyes { Open, Closed, Squint, Wide, Hurt };

    double hipX = 0.0;       ///< hip offset from the feet origin
    double hipY = 0.0;       ///< added to the standing hip height (bob, crouch)
    double lean = 0.0;       ///< degrees, positive tips the upper body forward
    double squash = 1.0;     ///< vertical scale of the torso and head stack
    Vec2 footBack{-3.0, 0.0};
    Vec2 footFront{3.0, 0.0};
    double kneeBack = 1.5;   ///< knee bend (forward offset of the knee, pixels)
    double kneeFront = 1.5;
    Vec2 handBack{-5.0, 4.0};   ///< hands relative to the hip
    Vec2 handFront{5.0, 4.0};
    double flameLean = 0.0;  ///< degrees the crest streams back
    double flameSize = 1.0;
    double flicker = 0.0;    ///< phase of the crest's flicker, 0..1
    double scarfLift = 0.0;  ///< how far the scarf tail flies up
    double headTilt = 0.0;   ///< head offset forward, pixels
    Eyes eyes = Eyes::Open;
    bool mouthOpen = false;
    double dim = 0.0;        ///< 0 normal .. 1 burnt out (death)

    bool blade = false;      ///< the flame blade is out, held in the front hand
    double bladeAngle = 0.0; ///< degrees in hero space, 0 forward, 90 up
    bool smear = false;      ///< the swing's arc
    double smearFrom = 0.0;  ///< degrees where the arc trails off
    double smearTo = 0.0;    ///< degrees where the arc leads (the blade)
    double smearFade = 0.0;  ///< 0 fresh .. 1 almost gone
};

}  // namespace artgen
