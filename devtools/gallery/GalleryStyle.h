#pragma once

#include "engine/core/Color.h"

namespace gallery::gallery_style {

// The look of the gallery, in one place so every page reads the same. Lengths are
// view pixels of the 1280x720 reference view.

inline constexpr float kViewWidth = 1280.0f;
inline constexpr float kViewHeight = 720.0f;
/// Height of the title band at the top of every page.
inline constexpr float kBandHeight = 64.0f;
/// Free space left and right of the content, and below the band.
inline constexpr float kMargin = 20.0f;
inline constexpr float kGap = 8.0f;
/// Inner padding of a card around its picture.
inline constexpr float kPadding = 8.0f;

inline constexpr int kLabelSize = 12;
inline constexpr int kNameSize = 15;
inline constexpr int kInfoSize = 12;
/// Height given to one line of label text.
inline constexpr float kLabelLine = 16.0f;
inline constexpr float kNameLine = 20.0f;

inline constexpr const char* kBoldFont = "DejaVuSans-Bold";

inline constexpr engine::Color kCard{0.137f, 0.133f, 0.165f, 1.0f};       // #23222a
inline constexpr engine::Color kStage{0.110f, 0.106f, 0.133f, 1.0f};      // #1c1b22
inline constexpr engine::Color kFloor{0.337f, 0.322f, 0.373f, 1.0f};      // stone #56525f
inline constexpr engine::Color kLabel{0.765f, 0.749f, 0.788f, 1.0f};      // mist #c3bfc9
inline constexpr engine::Color kName{1.0f, 0.980f, 0.941f, 1.0f};         // white #fffaf0
inline constexpr engine::Color kInfo{0.529f, 0.514f, 0.569f, 1.0f};       // ash #878391
inline constexpr engine::Color kFrameCell{0.227f, 0.220f, 0.267f, 1.0f};  // #3a3844
inline constexpr engine::Color kFrameNow{0.969f, 0.659f, 0.227f, 1.0f};   // amber
inline constexpr engine::Color kEventMark{0.863f, 0.290f, 0.208f, 1.0f};  // scarlet #dc4a35
inline constexpr engine::Color kEventFlash{1.0f, 0.835f, 0.396f, 1.0f};   // gold #ffd565

}  // namespace gallery::gallery_style
