#pragma once
// Maps shared by the navigation tests.
#include "engine/nav/nav_map.h"

namespace Engine::Testing {

constexpr int kBlockLayer = 3;
constexpr int kIgnoredLayer = 5;

// A U-shaped level (0..10 square with the notch 3..7 x 4..10 cut from its top), walls inflated
// by 0.5. With the default mask only kBlockLayer counts:
//   a block [4,6]x[1,2] standing on the bottom wall: inflated it leaves a passage 2.5 < y < 3.5;
//   a post [8.25,8.75]x[6,7] in the right arm: inflated a hole [7.75,9.25]x[5.5,7.5] with
//     passages 0.25 wide on both sides;
//   a beam [9.5,11]x[1,1.5] through the right wall: inflated it takes [9,9.5]x[0.5,2] from the
//     right arm's corner;
//   a crate [1,2]x[1,2] on kIgnoredLayer, which the mask leaves out.
// The walkable region: the left arm 0.5..2.5 and the right arm 7.5..9.5 (y 0.5..9.5), joined by
// the bottom 0.5 < y < 3.5, less the block's [3.5,6.5]x[0.5,2.5], the beam's corner and the
// post's hole.
inline NavMapSettings UShapedLevel(uint32_t mask = 1u << kBlockLayer, float radius = 0.5f) {
  NavMapSettings settings;
  settings.outer = {{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 4}, {3, 4}, {3, 10}, {0, 10}};
  settings.obstacles = {
      {{{4, 1}, {6, 1}, {6, 2}, {4, 2}}, kBlockLayer},
      {{{8.25f, 6}, {8.75f, 6}, {8.75f, 7}, {8.25f, 7}}, kBlockLayer},
      {{{9.5f, 1}, {11, 1}, {11, 1.5f}, {9.5f, 1.5f}}, kBlockLayer},
      {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}, kIgnoredLayer},
  };
  settings.obstacleMask = mask;
  settings.radius = radius;
  return settings;
}

}  // namespace Engine::Testing
