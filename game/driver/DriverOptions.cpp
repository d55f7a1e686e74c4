#include "game/driver/DriverOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "game/GameApp.h"
#include "input/game/ControlLayout.h"
#include "game/bot/Policy.h"

namespace game::driver {

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// WxH with both sides in 1..16384: the offscreen surface of a screenshot is allocated
// at this size.
bool ParseSize(std::string_view text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    return w >= 1 && h >= 1 && w <= 16384 && h <= 16384;
}

}  // namespace

int ParseLayoutOption(std::string_view value) {
    if (std::optional<int> layout = ControlLayout::FromName(value)) return *layout;
    throw engine::ArgumentException("--layout wants row or stick, not '" + std::string(value) + "'");
}

const char* DriverUsage() {
    return "usage: melonbowl --headless [--seed N] [--data-dir DIR] [--size WxH] [--play] [--script FILE] "
           "[--strict] [--lang zh-Hans|zh-Hant|en|ja|ko] [--layout row|stick]\n"
           "       melonbowl --bot [--headless --minutes M] [--policy careful|random] [--seed N] "
           "[--data-dir DIR] [--size WxH] [--lang CODE] [--layout row|stick]\n"
           "       melonbowl --bot --headless --games N --minutes M [--policy careful|random[,...]] "
           "[--seed S]";
}

bool WantsDriver(int argc, const char* const* argv) {
    bool headless = false, driver = false, ownMode = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") headless = true;
        if (a == "--script" || a == "--play" || a == "--bot" || a == "--strict") driver = true;
        if (a == "--frames" || a == "--screenshot") ownMode = true;
    }
    return driver || (headless && !ownMode);
}

DriverOptions ParseDriverOptions(int argc, const char* const* argv) {
    DriverOptions o;
    auto value = [&](int& i) -> std::string_view {
        if (i + 1 >= argc) throw engine::ArgumentException(std::string(argv[i]) + " needs a value");
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--play") {
            o.play = true;
        } else if (a == "--strict") {
            o.strict = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--seed") {
            std::string_view v = value(i);
            uint32_t seed = 0;
            if (!ParseNumber(v, seed))
                throw engine::ArgumentException("--seed wants a whole number from 0 to 4294967295, not '" +
                                                std::string(v) + "'");
            o.seed = seed;
        } else if (a == "--data-dir") {
            std::string_view v = value(i);
            if (v.empty()) throw engine::ArgumentException("--data-dir wants a directory");
            o.dataDir = std::string(v);
        } else if (a == "--size") {
            std::string_view v = value(i);
            if (!ParseSize(v, o.width, o.height))
                throw engine::ArgumentException("--size wants WxH in pixels (1 to 16384 each), not '" +
                                                std::string(v) + "'");
        } else if (a == "--script") {
            std::string_view v = value(i);
            if (v.empty()) throw engine::ArgumentException("--script wants a file");
            o.script = std::string(v);
        } else if (a == "--lang") {
            std::string_view v = value(i);
            CheckLanguageOption(v);
            o.lang = std::string(v);
        } else if (a == "--layout") {
            o.layout = ParseLayoutOption(value(i));
        } else if (a == "--minutes") {
            std::string_view v = value(i);
            double m = 0;
            if (!ParseNumber(v, m) || !std::isfinite(m) || m <= 0)
                throw engine::ArgumentException("--minutes wants a positive number, not '" + std::string(v) +
                                                "'");
            o.minutes = m;
        } else if (a == "--policy") {
            // A list (careful,random) or the option repeated: the harness plays each in turn.
            std::string_view v = value(i);
            for (size_t from = 0; from <= v.size();) {
                size_t comma = std::min(v.find(',', from), v.size());
                std::string name(v.substr(from, comma - from));
                const auto& names = bot::Policy::Names();
                if (std::find(names.begin(), names.end(), name) == names.end())
                    throw engine::ArgumentException("--policy wants careful or random, not '" + name + "'");
                o.policies.push_back(name);
                from = comma + 1;
            }
        } else if (a == "--games") {
            std::string_view v = value(i);
            int games = 0;
            if (!ParseNumber(v, games) || games < 1 || games > 100000)
                throw engine::ArgumentException("--games wants a whole number from 1 to 100000, not '" +
                                                std::string(v) + "'");
            o.games = games;
        } else {
            throw engine::ArgumentException("unknown option '" + std::string(a) + "'");
        }
    }
    if (o.minutes && !o.bot) throw engine::ArgumentException("--minutes goes with --bot");
    if (o.bot && !o.script.empty())
        throw engine::ArgumentException("--bot plays by itself; it takes no --script");
    if (!o.policies.empty() && !o.bot) throw engine::ArgumentException("--policy goes with --bot");
    if (o.games && !(o.bot && o.headless && o.minutes))
        throw engine::ArgumentException("--games goes with --bot --headless --minutes M");
    if (!o.games && o.policies.size() > 1)
        throw engine::ArgumentException("--bot plays one policy; several need --games N");
    if (o.bot && o.headless && !o.minutes)
        throw engine::ArgumentException("--bot --headless needs --minutes M");
    return o;
}

}  // namespace game::driver
