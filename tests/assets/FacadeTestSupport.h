/*
 * Gives each facade test an installed package whose type table, scenes, assets and database are
 * built in memory. A key leads to a database entry, the entry's type id to a type through the
 * table, and its path to an object registered with the resources. SetUp only prepares this; the
 * package starts with a test's first request or with Initialize(), and from then on the runtime's
 * frames drive its operations. StubLocator serves tests that choose the answers themselves.
 */
#pragma once
// A small world for the facade: an engine runtime with two build scenes, a database of a
// few entries served from memory, and a fresh package state for every test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "OperationTestSupport.h"
#include "assets/ZeltAssets.h"
#include "assets/database/Location.h"
#include "assets/database/ZeltDatabase.h"
#include "assets/database/ZeltTypes.h"
#include "assets/initialization/ZeltInitializationOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"

namespace assets::testing {

struct FacadeTable {
    std::string text;
};

// The static registers the type on first use; later calls return the same object, which matters
// because tests compare TypeInfo by address.
inline const engine::TypeInfo& FacadeTableType() {
    static const auto& t = engine::TypeRegistry::Register<FacadeTable>("FacadeTests.Table", "FacadeTests");
    return t;
}

inline const engine::TypeInfo& GameObjectType() {
    static const auto& t = engine::TypeRegistry::Register<engine::GameObject>("engine.GameObject", "Engine");
    return t;
}

using TablePtr = std::shared_ptr<FacadeTable>;
using SceneObject = engine::Ref<engine::GameObject>;

// Answers keys from a table of its own; counts what it was asked.
class StubLocator : public IZeltLocator {
public:
    // A key stored with an empty list counts as known: Locate returns true for it with no
    // locations.
    std::unordered_map<std::string, std::vector<std::shared_ptr<IZeltLocation>>> answers;
    std::vector<const engine::TypeInfo*> askedTypes;

    void Init(ZeltManager&) override {}
    std::string LocatorId() const override { return "StubLocator"; }
    const std::vector<KeyObject>* Keys() const override { return nullptr; }
    // Records the type but does not filter by it. Keys without text are never found, and a miss
    // leaves the out list null.
    bool Locate(const KeyObject& key, const engine::TypeInfo* type,
                IList<std::shared_ptr<IZeltLocation>>& locations) override {
        askedTypes.push_back(type);
        locations = nullptr;
        auto it = key.Text() ? answers.find(*key.Text()) : answers.end();
        if (it == answers.end()) return false;
        locations = MakeList(it->second);
        return true;
    }
};

class FacadeFixture : public PumpTest {
protected:
    void SetUp() override {
        PumpTest::SetUp();
        ZeltAssets::Install();
        auto types = std::make_shared<ZeltTypes>();
        // The names must match those the types were registered under, or the ids in the database
        // lead to no type.
        types->asms = {{"FacadeTests", {FacadeTableType().FullName()}},
                       {"Engine", {GameObjectType().FullName()}}};
        // asms was filled by hand, so the id lookup has to be built before the table is used.
        types->RebuildMapper();
        ZeltTypes::SetInstance(types);

        // The runtime must exist before scenes are loaded or the template is created, because it
        // owns both.
        runtime = std::make_unique<engine::Runtime>();
        runtime->scenes().AddBuildScene("Assets/Scenes/Main.scene",
                                        [](engine::Scene&) { engine::GameObject::Create("MainRoot"); });
        runtime->scenes().AddBuildScene("Assets/Scenes/Level.scene",
                                        [](engine::Scene&) { engine::GameObject::Create("LevelRoot"); });
        runtime->scenes().LoadScene("Main");

        tableA = std::make_shared<FacadeTable>(FacadeTable{"alpha"});
        tableB = std::make_shared<FacadeTable>(FacadeTable{"beta"});
        engine::Resources::Register("Tables/A", tableA);
        engine::Resources::Register("Tables/B", tableB);
        pieceTemplate = engine::GameObject::CreateTemplate("Piece");
        // The runtime owns the template; the store only hands it out.
        engine::Resources::Register("Templates/Piece", std::shared_ptr<engine::GameObject>(
                                                           pieceTemplate, [](engine::GameObject*) {}));

        database = std::make_shared<ZeltDatabase>();
        // The order matters: tests expect A before B under the shared label and take the piece as
        // entries[2].
        AddEntry("guid-a", "assets.ObjectProvider", {"a", "shared"}, FacadeTableType(), "Tables/A");
        AddEntry("guid-b", "assets.ObjectProvider", {"b", "shared"}, FacadeTableType(), "Tables/B");
        AddEntry("guid-piece", "assets.ObjectProvider", {"Piece"}, GameObjectType(), "Templates/Piece");
        engine::Resources::Register(std::string(ZeltDatabase::ResourcePath), database);
    }
    void TearDown() override {
        // Goes before the base teardown, the reverse of SetUp; pieceTemplate is not valid after
        // this.
        runtime.reset();
        PumpTest::TearDown();
    }

    void AddEntry(std::string guid, std::string provider, std::vector<std::string> keys,
                  const engine::TypeInfo& type, std::string path) {
        ZeltEntry e;
        e.guid = std::move(guid);
        for (auto& k : keys) e.keys.push_back(ZeltKey::From(KeyObject(k)));
        e.providerTypeName = std::move(provider);
        e.assets.push_back({ZeltTypes::Encode(type), std::move(path)});
        database->entries.push_back(std::move(e));
    }

    // Engine frames; the pump steps once the root object exists.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime->Step();
    }
    // Runs frames until `done` holds (at most `limit`); the number of frames run.
    int FramesUntil(const std::function<bool()>& done, int limit = 50) {
        // done is tested before the first frame, so a condition that already holds gives 0.
        // Reaching the limit is no failure here; the caller has to check.
        int n = 0;
        while (!done() && n < limit) {
            runtime->Step();
            ++n;
        }
        return n;
    }
    // Starts the package and finishes its initialization now.
    void Initialize() { ZeltAssets::InitializeAsync().WaitForCompletion(); }

    ZeltImpl& Impl() { return ZeltAssets::Instance(); }

    std::unique_ptr<engine::Runtime> runtime;
    std::shared_ptr<ZeltDatabase> database;
    TablePtr tableA, tableB;
    engine::GameObject* pieceTemplate = nullptr;
};

// The ZeltInvalidKeyException an operation failed with, if it is one.
inline std::optional<ZeltInvalidKeyException> InvalidKeyOf(const std::exception_ptr& e) {
    // rethrow_exception must not be given a null pointer.
    if (!e) return std::nullopt;
    try {
        // Rethrowing is how the stored exception's type is found; the match is returned as a copy,
        // and other exceptions end as nullopt.
        std::rethrow_exception(e);
    } catch (const ZeltInvalidKeyException& k) {
        return k;
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace assets::testing
