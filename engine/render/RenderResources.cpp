/*
 * Tells the resource store how to build sprites from SVG text and animation data from JSON.
 * Install only registers the loader functions; they do their work when a resource is loaded.
 */
#include "engine/render/RenderResources.h"

#include "engine/core/EngineServices.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/resources/Resources.h"

namespace engine {

void RenderResources::Install() {
    // The mark is kept per set of engine services, so a new set gets its own registration while
    // repeated calls on the same one return here.
    if (!EngineServices::Current().FirstTime<RenderResources>()) return;
    {
        Resources::RegisterLoader<Sprite>({".svg"}, [](const ResourceFile& f) -> std::shared_ptr<Sprite> {
            StartupTrace::Scope trace("art_load");
            auto text = f.Read();
            std::string name = std::filesystem::path(f.path).filename().string();
            // This text is what gets logged when the read yields nothing, since Load, which is
            // handed the string to report its own error, is then not called.
            std::string error = "the file cannot be read";
            std::shared_ptr<Sprite> sprite;
            if (text) sprite = SvgRasterizer::Load(*text, name, SvgRasterizer::rasterScale(), &error);
            if (sprite) return sprite;
            Log::Error("Render: cannot load the SVG \"" + f.path + "\": " + error);
            // Callers get a sprite carrying the file's name instead of null, so a broken file does
            // not stop the scene from loading.
            auto placeholder = Sprite::Placeholder();
            placeholder->name = name;
            return placeholder;
        });
        Resources::RegisterJsonLoader<AnimatorController>(
            [](const nlohmann::json& j) { return AnimatorController::FromJson(j); });
        Resources::RegisterJsonLoader<AnimationClip>([](const nlohmann::json& j) { return AnimationClip::FromJson(j); });
    }
}

}  // namespace engine
