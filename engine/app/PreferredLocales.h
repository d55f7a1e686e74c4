#pragma once
// The user's preferred languages as the system states them, most preferred first: the
// environment as gettext reads it (LANGUAGE, a colon-separated list, then LC_ALL,
// LC_MESSAGES and LANG), then SDL's list of preferred locales. Tags are given as found
// ("ja_JP.UTF-8", "zh-Hant", "en"); "C" and "POSIX" and empty values are left out.
#include <string>
#include <vector>

namespace engine {

std::vector<std::string> PreferredLocales();

}  // namespace engine
