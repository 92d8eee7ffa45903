#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to how far its value
// has moved from the start value to the end value. Every curve is exact at the ends, 0 at 0 and 1
// at 1; the back curves leave [0, 1] in between on purpose.
namespace Engine {

enum class Easing {
  Linear,
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  // Penner's back curves: BackIn first pulls below 0, BackOut overshoots past 1 before settling.
  BackIn,
  BackOut,
};

// What a tween uses unless told otherwise: fast at first, slowing into the end value, which
// suits fades and moves that should settle softly.
inline constexpr Easing kDefaultEasing = Easing::QuadOut;

// The eased progress for `t`; `t` is clamped to [0, 1] first.
float ApplyEasing(Easing curve, float t);

}  // namespace Engine
