#pragma once
// Registers the extras' templates: the ad overlay "ZomiqPrefabs/AdCanvas", and the screenshot
// component on the platform's host object (added to the host template, which the shell
// registers first, as the host's screenshot reference).

namespace engine {
class Engine;
}

void register_extras_templates(engine::Engine& e);

// The ad overlay's picture size: the platform caches the first ad's picture at its ad size.
inline constexpr int kAdPictureSize = 512;
