/*
 * Turns the results of one policy's games into figures and prints them, first as readable lines
 * and then as one JSON object. Top level and game length are medians, so a single odd game hardly
 * shifts them. Losses and merges are rates over the summed games, so a long game weighs more than
 * a short one. The figures are worked out anew from the games at each call, and nothing is stored.
 */
#include "game/bot/PlaytestSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/math/Median.h"

namespace game::bot {

namespace {

std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

double PlaytestSummary::MedianTopLevel() const {
    std::vector<double> v;
    for (const PlaytestGame& g : games) v.push_back(g.topLevel);
    return engine::Median(std::move(v));
}

// Divides the totals instead of averaging the games' own rates: 2 lost of 10 drops and 2 lost of
// 90 give 4 / 100 = 0.04.
double PlaytestSummary::LossPerDrop() const {
    int drops = 0, lost = 0;
    for (const PlaytestGame& g : games) {
        drops += g.drops;
        lost += g.piecesLost;
    }
    return drops > 0 ? double(lost) / drops : 0.0;
}

double PlaytestSummary::MedianGameSeconds() const {
    std::vector<double> v;
    for (const PlaytestGame& g : games) v.push_back(g.seconds);
    return engine::Median(std::move(v));
}

double PlaytestSummary::MergesPerMinute() const {
    double seconds = 0;
    int merges = 0;
    for (const PlaytestGame& g : games) {
        seconds += g.seconds;
        merges += g.merges;
    }
    // For example, 30 merges in 90 seconds are 30 / 1.5 = 20 per minute. No played time gives 0
    // instead of a division by zero.
    return seconds > 0 ? merges / (seconds / 60.0) : 0.0;
}

std::string PlaytestSummary::Json() const {
    // Written out by hand for the spaced layout of the report; four decimals at most.
    auto number = [](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.4f", v);
        std::string text = buf;
        while (text.size() > 1 && text.back() == '0') text.pop_back();
        // The point ends the stripping of zeros, so whole numbers keep their own: 10 goes from
        // "10.0000" to "10." to "10", and 12.5 stays "12.5".
        if (text.back() == '.') text.pop_back();
        return text;
    };
    // The policy name goes through the JSON library, which adds the quotes and escapes what needs
    // it.
    return "{\"policy\": " + nlohmann::json(policy).dump() + ", \"games\": " + std::to_string(games.size()) +
           ", \"medianTopLevel\": " + number(MedianTopLevel()) +
           ", \"lossPerDrop\": " + number(LossPerDrop()) +
           ", \"medianGameSeconds\": " + number(MedianGameSeconds()) +
           ", \"mergesPerMinute\": " + number(MergesPerMinute()) + "}";
}

void PlaytestSummary::Print(std::ostream& out, double minutes) const {
    int drops = 0, lost = 0, ended = 0;
    for (const PlaytestGame& g : games) {
        drops += g.drops;
        lost += g.piecesLost;
        ended += g.ended ? 1 : 0;
    }
    out << "policy " << policy << ": " << games.size() << " games of at most " << Fixed(minutes, 1)
        << " minutes, no heart offers taken";
    // The range is read from the first and last game, so it holds only if the games are stored in
    // seed order. Both calls need a non-empty list.
    if (!games.empty()) out << ", seeds " << games.front().seed << " to " << games.back().seed;
    out << '\n';
    out << "  top level per game:";
    for (const PlaytestGame& g : games) out << ' ' << g.topLevel;
    out << '\n';
    out << "  games over before the time limit: " << ended << '\n';
    out << "  median top level: " << Fixed(MedianTopLevel(), 1) << '\n';
    out << "  pieces lost per drop: " << lost << " of " << drops << " (" << Fixed(LossPerDrop() * 100, 1)
        << " %)\n";
    out << "  median game length: " << Fixed(MedianGameSeconds(), 1) << " s\n";
    out << "  merges per minute: " << Fixed(MergesPerMinute(), 2) << '\n';
    out << Json() << '\n';
}

}  // namespace game::bot
