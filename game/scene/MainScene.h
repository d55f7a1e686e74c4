#pragma once
// The game's one scene, holding both modes. The game and the tests build it alike.
#include <string_view>

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

namespace game {

inline constexpr std::string_view kMainScenePath = "Scenes/Main.scene";
inline constexpr std::string_view kMainSceneName = "Main";

// Adds the main scene to the build settings; returns its build index.
int RegisterMainScene(engine::SceneManager& scenes);
void BuildMainScene(engine::Scene& scene);

}  // namespace game
