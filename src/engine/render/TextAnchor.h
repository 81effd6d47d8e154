#pragma once

namespace engine {

// Where a text block sits in the space it is given (relative to a 3D text's origin, or within
// an interface text's rectangle).
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// How lines of different widths line up within the block.
enum class TextAlignment { Left, Center, Right };

} // namespace engine
