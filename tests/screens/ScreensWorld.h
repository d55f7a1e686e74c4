#pragma once
// The real main scene (see the gameplay fixture); every test reads the shipped locales
// afresh, since it runs in fresh engine services.
#include <memory>
#include <string>

#include "../gameplay/GameWorld.h"
#include "assets/ZeltAssets.h"
#include "localization/Localization.h"

namespace screenstest {

class ScreensWorld : public gameplaytest::GameWorld {
protected:
    static void SelectLocale(const std::string& code) {
        localization::Localization::AvailableLocales();  // finishes the package's start
        auto locale = localization::Localization::GetLocale(code);
        ASSERT_TRUE(locale) << code;
        localization::Localization::SetSelectedLocale(locale);
    }
};

}  // namespace screenstest
