#pragma once

namespace engine {

// Registers the render module's loaders with the resource store: sprites from ".svg"
// files (a broken file logs an error and gives the placeholder sprite), animator
// controllers and animation clips from ".json" data files. Idempotent; the renderer
// installs them, and programs that load art before making one can call it first.
class RenderResources {
public:
    static void Install();
};

}  // namespace engine
