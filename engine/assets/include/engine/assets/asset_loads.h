#pragma once
// The frame's asset loads: the point at the start of every frame where load work queued earlier
// runs and the bundle reads finished on the worker complete. Work queued from that point's own
// jobs and completions runs in a further round of the same point (a few rounds at most, then the
// next frame's), so a chain of steps whose bytes are there takes one frame.
#include <functional>

namespace Engine::AssetLoads {

// Runs `job` on the main thread at the next asset-load point, never inside this call: the start
// of the next frame, or a further round of the current point when called from within it (from a
// web request's completion earlier in the frame too). Needs a running Player.
void RunAtNextPoint(std::function<void()> job);

}  // namespace Engine::AssetLoads
