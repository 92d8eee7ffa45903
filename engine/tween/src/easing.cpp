#include "engine/tween/easing.h"

#include <algorithm>

namespace Engine {
namespace {

// Penner's overshoot constant: the back curves leave [0, 1] by about 10%.
constexpr float kBackOvershoot = 1.70158f;

float BackIn(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

// The in/out curves are the "in" curve on the first half and its mirror image on the second.
template <float (*In)(float)>
float InOut(float t) {
  return t < 0.5f ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}

float QuadIn(float t) { return t * t; }
float CubicIn(float t) { return t * t * t; }

float Evaluate(Easing curve, float t) {
  switch (curve) {
    case Easing::Linear: return t;
    case Easing::QuadIn: return QuadIn(t);
    case Easing::QuadOut: return 1 - QuadIn(1 - t);
    case Easing::QuadInOut: return InOut<QuadIn>(t);
    case Easing::CubicIn: return CubicIn(t);
    case Easing::CubicOut: return 1 - CubicIn(1 - t);
    case Easing::CubicInOut: return InOut<CubicIn>(t);
    case Easing::BackIn: return BackIn(t);
    case Easing::BackOut: return 1 - BackIn(1 - t);
  }
  return t;
}

}  // namespace

float ApplyEasing(Easing curve, float t) {
  // The back formulas do not land on exactly 0 and 1 in float arithmetic, so the ends are fixed here.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return Evaluate(curve, t);
}

}  // namespace Engine
