#pragma once
// The real main scene (see the gameplay fixture), with the localization package given back
// after each test so every test reads the shipped locales afresh.
#include <memory>
#include <string>

#include "../gameplay/GameWorld.h"
#include "assets/ZeltAssets.h"
#include "localization/Localization.h"

namespace screenstest {

class ScreensWorld : public gameplaytest::GameWorld {
protected:
    void TearDown() override {
        GameWorld::TearDown();
        localization::Localization::Shutdown();
        assets::ZeltAssets::Shutdown();
    }

    static void SelectLocale(const std::string& code) {
        localization::Localization::AvailableLocales();  // finishes the package's start
        auto locale = localization::Localization::GetLocale(code);
        ASSERT_TRUE(locale) << code;
        localization::Localization::SetSelectedLocale(locale);
    }
};

}  // namespace screenstest
