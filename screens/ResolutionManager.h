#pragma once
// The window size of the desktop game. The choosers list the portrait sizes of this 9:16
// game that fit the display, and are listed again whenever the window changes; choosing
// one resizes the window, and one frame later the main camera's viewport is fitted to the
// chosen aspect with bars where the screen differs (full screen on a wide display). The
// viewport is fitted again whenever the screen changes afterwards. Headless, sizes are
// recorded as the screen's size. On a phone-sized screen there is nothing to choose.
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/render/Screen.h"

namespace engine {
class Dropdown;
}

namespace game {

class ResolutionManager : public engine::BehaviourT<ResolutionManager> {
public:
    static engine::Ref<ResolutionManager> instance;

    std::vector<engine::Resolution> resolutions;
    std::array<engine::Ref<engine::Dropdown>, 2> resolutionDropdowns;
    int currentResoultionIndex = 0;

    // The viewport (screen fractions) showing `targetAspect` (width / height) whole and as
    // large as it fits on a `screenWidth` x `screenHeight` screen, centred.
    static engine::Rect FitViewport(float targetAspect, float screenWidth, float screenHeight);
    // The portrait 9:16 window sizes that fit a `width` x `height` area, smallest first.
    static std::vector<engine::Resolution> PortraitSizesFitting(int width, int height);
    // A phone or tablet held upright (the display is taller than wide): the game has the
    // whole screen, there is no window size to choose.
    static bool IsPhoneScreen();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    const engine::MethodTable* Methods() const override;

    // Sets the window size (keeping full screen as it is) and fits the viewport a frame later.
    void Resize(int setWidth, int setHeight);
    // The chooser's handler: resizes to the listed size at `index`.
    void ResolutionOptionChange(int index);
    // The toggle's handler: full screen on or off; leaving it restores the windowed size.
    void ToggleFullscreen(bool isFullScreen);
    // Lists the sizes for the display as it is now, fills both choosers and selects the
    // window's size, or the largest listed inside it (full screen: the size the window
    // returns to); its index is kept in currentResoultionIndex.
    void FillResolutions();

private:
    engine::Routine FitNextFrame();
    void FitCamera();

    float targetAspect_ = 0;  // 0: no size chosen, the viewport stays whole
    engine::Resolution windowed_;
    engine::Resolution seen_;
    bool seenFullScreen_ = false;
};

}  // namespace game
