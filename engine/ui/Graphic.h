#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/GraphicDrawContext.h"
#include "engine/ui/Material.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;
class Canvas;

// Something a canvas draws: a colour, whether it takes pointer hits, and the material it
// draws with. A graphic draws and takes hits only while enabled on an active object under
// an enabled canvas; a fully transparent graphic still takes hits.
class Graphic : public UIBehaviour {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    Color color = Color::white();
    bool raycastTarget = true;

    // The material, or null for the default one. Shared by pointer: writing a property of
    // a graphic's material changes it for every graphic using it.
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

    // Colour applied over `color` by controls (pressed, highlighted, disabled tints).
    Color tintColor() const { return tint_; }
    void SetTintColor(Color c) { tint_ = c; }

    // The nearest canvas on this object or above it.
    Canvas* canvas() const;

    // Sizes the rectangle to the graphic's natural size (images: the sprite's).
    virtual void SetNativeSize() {}
    // Whether a screen point hits the graphic (its rectangle by default).
    virtual bool Raycast(Vector2 screenPoint, Camera* eventCamera) const;
    // Adds the graphic's triangles to the draw list.
    virtual void Draw(const GraphicDrawContext& ctx) const = 0;

    // Asks the layout this graphic belongs to for a rebuild (its preferred size changed).
    void SetLayoutDirty();

    void OnEnable() override { SetLayoutDirty(); }
    void OnDisable() override { SetLayoutDirty(); }

protected:
    // The colour to draw with: colour times tint.
    Color DrawColor() const { return color * tint_; }
    // The picture offset of the material's "_ScrollValue" (x, y), zero without one.
    Vector2 ScrollOffset() const;

private:
    std::shared_ptr<Material> material_;
    Color tint_ = Color::white();
};

}  // namespace engine
