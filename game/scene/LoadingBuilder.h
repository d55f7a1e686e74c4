#pragma once
// The scene switcher and its loading screen, and the boot scene a window launch starts in
// while the main scene loads behind the loading screen.
#include <string_view>

namespace engine {
class SceneManager;
}

namespace game {

class ToScene;

inline constexpr std::string_view kBootScenePath = "Scenes/Boot.scene";
inline constexpr std::string_view kBootSceneName = "Boot";

// Adds the (empty) boot scene to the build settings; returns its build index.
int RegisterBootScene(engine::SceneManager& scenes);
// The persistent object "ToScene" with its loading screen (hidden); it lasts across scene
// switches, so it can hide its loading screen once the new scene is in.
ToScene* BuildSceneLoader();

}  // namespace game
