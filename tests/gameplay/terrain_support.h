#pragma once
// A level map template as documents write it: a 40 x 40 walkable square with a rock, a camera at
// the origin, a path straight up through four waypoints 2 units apart, and a gate.
#include <string>

namespace Engine::Testing {

// The rock covers [1, 4] x [1, 5]; the path runs from (0, 0) to (0, 6) in `pathSeconds`.
inline std::string LevelDocument(float pathSeconds = 3, const std::string& leaveOut = "") {
  std::string children[] = {
      R"({ "name": "Camera", "components": [ { "type": "Camera" } ] })",
      R"({ "name": "@NavMap", "components": [ { "type": "NavMapComponent", "fields": {
             "outerPolygon": [[-20, -20], [20, -20], [20, 20], [-20, 20]], "obstacleMask": 256 } } ] })",
      R"({ "name": "@Obstacle", "children": [ { "name": "Rock", "layer": 8, "components": [
             { "type": "NavObstacleComponent", "fields": { "points": [[1, 1], [4, 1], [4, 5], [1, 5]] } } ] } ] })",
      R"({ "name": "@Path", "components": [ { "type": "TweenPathComponent", "fields": {
             "waypoints": [[0, 0, 0], [0, 2, 0], [0, 4, 0], [0, 6, 0]], "duration": )" +
          std::to_string(pathSeconds) + R"( } } ] })",
      R"({ "name": "@Gate", "children": [ { "name": "GateOpen" }, { "name": "GateClose" },
             { "name": "Sign", "children": [ { "name": "Label", "components": [ { "type": "TextLabel" } ] } ] } ] })",
  };
  std::string document = R"({ "name": "Level", "components": [ { "type": "TerrainComponent", "fields": { "PlaySpeed": 1 } } ], "children": [)";
  bool first = true;
  for (const std::string& child : children) {
    if (!leaveOut.empty() && child.find("\"" + leaveOut + "\"") != std::string::npos) continue;
    document += (first ? "" : ",") + child;
    first = false;
  }
  return document + "] }";
}

}  // namespace Engine::Testing
