#pragma once
// How a navigation mesh is carved out of the level: the size of the walker it is
// made for and how finely the ground is sampled. Part of the cache key.
namespace lp {

struct NavBuildSettings {
    float agent_radius = 0.5f;
    float agent_height = 2.0f;
    float agent_climb = 0.4f;       // tallest step walked up
    float agent_max_slope = 45.0f;  // degrees
    float cell_size = 0.3f;         // horizontal sampling (metres)
    float cell_height = 0.2f;       // vertical sampling (metres)
};

} // namespace lp
