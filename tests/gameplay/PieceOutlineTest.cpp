// Pieces whose outline file is missing, damaged or holds a bad entry still rest on the bowl:
// each falls back on its own to a box around its art, and the log names the file and entry.
#include <fstream>

#include <nlohmann/json.hpp>

#include "GameWorld.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

enum class Damage { Missing, NotJson, OneBadEntry, NoEntry, MissingArt, BadLevel, BadPoint };

struct OutlineCase {
    const char* name;
    Damage damage;
    // BadLevel, BadPoint: the JSON number put in the level or a point of the entry normal[3].
    const char* number = nullptr;
};

// A copy of the shipped resources with the outline file (or one piece's art) damaged.
class PieceOutlineTest : public gameplaytest::GameWorld, public ::testing::WithParamInterface<OutlineCase> {
protected:
    void SetUp() override {
        root_ =
            fs::temp_directory_path() / ("mb_outlines_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::remove_all(root_);
        fs::copy(MB_RESOURCE_DIR, root_, fs::copy_options::recursive);
        const fs::path shapes = root_ / "data" / "piece_shapes.json";
        switch (GetParam().damage) {
            case Damage::Missing:
                fs::remove(shapes);
                break;
            case Damage::NotJson:
                std::ofstream(shapes, std::ios::trunc) << "{\"normal\": [ truncated";
                break;
            case Damage::OneBadEntry: {
                nlohmann::json doc;
                std::ifstream(shapes) >> doc;
                original_ = doc;
                doc["normal"][3]["paths"] = "not a list of paths";
                std::ofstream(shapes, std::ios::trunc) << doc.dump();
                break;
            }
            case Damage::NoEntry: {
                nlohmann::json doc;
                std::ifstream(shapes) >> doc;
                doc["normal"].erase(4);  // the entry of level 4
                std::ofstream(shapes, std::ios::trunc) << doc.dump();
                break;
            }
            case Damage::MissingArt:
                fs::remove(root_ / "art" / "pieces" / "normal_4.svg");
                break;
            case Damage::BadLevel:
            case Damage::BadPoint: {
                nlohmann::json doc;
                std::ifstream(shapes) >> doc;
                original_ = doc;
                nlohmann::json& entry = doc["normal"][3];
                (GetParam().damage == Damage::BadLevel ? entry["level"] : entry["paths"][0][1][0]) =
                    nlohmann::json::parse(GetParam().number);
                std::ofstream(shapes, std::ios::trunc) << doc.dump();
                break;
            }
        }
        engine::Resources::SetRoot(root_);
        GameWorld::SetUp();
    }
    void TearDown() override {
        GameWorld::TearDown();
        engine::Resources::SetRoot({});
        fs::remove_all(root_);
    }

    fs::path root_;
    nlohmann::json original_;
};

bool AnyContains(const std::vector<std::string>& lines, const std::string& a, const std::string& b = "") {
    for (const auto& line : lines)
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_P(PieceOutlineTest, EveryPieceKeepsAnOutlineAndRestsInTheBowl) {
    const Damage damage = GetParam().damage;
    for (const auto* templates : {&gm->animalTemplates, &gm->animalTemplates_hardMode})
        for (size_t level = 0; level < templates->size(); ++level) {
            auto* collider = (*templates)[level]->GetComponent<engine::PolygonCollider2D>();
            ASSERT_NE(collider, nullptr);
            EXPECT_GE(collider->pathCount(), 1) << "level " << level;
        }

    auto errors = log.Texts(LogLevel::Error);
    auto warnings = log.Texts(LogLevel::Warning);
    if (damage == Damage::MissingArt) {
        EXPECT_TRUE(AnyContains(warnings, "art/pieces/normal_4.svg")) << ::testing::PrintToString(warnings);
    } else {
        EXPECT_TRUE(AnyContains(errors, "piece_shapes.json")) << ::testing::PrintToString(errors);
    }
    if (damage == Damage::OneBadEntry || damage == Damage::BadLevel || damage == Damage::BadPoint) {
        EXPECT_TRUE(AnyContains(errors, "piece_shapes.json", "normal[3]"))
            << ::testing::PrintToString(errors);
        // The other entries keep their own outlines: level 2 has the file's three paths.
        auto* two = gm->animalTemplates[2]->GetComponent<engine::PolygonCollider2D>();
        EXPECT_EQ(size_t(two->pathCount()), original_["normal"][2]["paths"].size());
        EXPECT_EQ(gm->animalTemplates[3]->GetComponent<engine::PolygonCollider2D>()->pathCount(), 1);
    }

    // A number out of its range is named as it stands in the file, not as a wrapped value.
    if (damage == Damage::BadLevel || damage == Damage::BadPoint) {
        const std::string shown = nlohmann::json::parse(GetParam().number).dump();
        EXPECT_TRUE(AnyContains(errors, "normal[3]", shown)) << ::testing::PrintToString(errors);
    }

    if (damage == Damage::NoEntry) {
        EXPECT_TRUE(AnyContains(errors, "piece_shapes.json", "normal level 4"))
            << ::testing::PrintToString(errors);
    }

    // A dropped piece of every kind lands and stays: no heart is lost.
    StartGame();
    for (int level : {0, 3, 4}) Piece(level, {float(level - 2) * 0.9f, 1.0f, 0});
    Seconds(4);
    EXPECT_EQ(gm->life, 3);
    EXPECT_EQ(Shown().size(), 4u);  // the held piece and the three placed ones
}

INSTANTIATE_TEST_SUITE_P(GameplayOutlines, PieceOutlineTest,
                         ::testing::Values(OutlineCase{"Missing", Damage::Missing},
                                           OutlineCase{"NotJson", Damage::NotJson},
                                           OutlineCase{"OneBadEntry", Damage::OneBadEntry},
                                           OutlineCase{"NoEntry", Damage::NoEntry},
                                           OutlineCase{"MissingArt", Damage::MissingArt},
                                           OutlineCase{"HugeLevel", Damage::BadLevel, "1e300"},
                                           OutlineCase{"LevelBeyondInt", Damage::BadLevel, "4294967299"},
                                           OutlineCase{"FractionalLevel", Damage::BadLevel, "3.5"},
                                           OutlineCase{"HugePoint", Damage::BadPoint, "1e300"}),
                         [](const auto& info) { return std::string(info.param.name); });
