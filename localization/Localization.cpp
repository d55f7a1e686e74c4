/*
 * Keeps the selected language and the loaded text tables in one State object and answers text
 * lookups from it. The first read that needs loaded data starts the initialization operation and
 * waits for it; its completion copies the loaded content into the state and picks a locale.
 * Lookups then go through the table cache, load missing tables on demand and may turn to the
 * project's fallback locale. Install must come first, since starting the operation throws without
 * it, and Shutdown releases the kept loads and resets the state.
 */
#include "localization/Localization.h"

#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "assets/ZeltAssets.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/resources/Resources.h"
#include "localization/LocalizationInitializationOperation.h"

namespace localization {

namespace {

void NameTypes() {
    engine::TypeRegistry::Register<Locale>("localization.Locale", "Localization");
    engine::TypeRegistry::Register<StringTable>("localization.StringTable", "Localization");
    engine::TypeRegistry::Register<LocalizationProjectSettings>("localization.LocalizationProjectSettings",
                                                                "Localization");
}

struct State {
    // Shutdown leaves this set, so initialization can start again afterwards without another
    // Install.
    bool installed = false;
    std::shared_ptr<LocalizationInitializationOperation> op;
    Localization::InitializationHandle init;
    bool applied = false;
    std::shared_ptr<LocalizationProjectSettings> settings = std::make_shared<LocalizationProjectSettings>();
    std::vector<Localization::LocalePtr> locales;
    Localization::LocalePtr selected;
    std::string startupCode;
    // Keyed by table name and locale code, such as {"MainLocaleTable", "en"}. A null value records
    // a table that was looked for and not found.
    std::map<std::pair<std::string, std::string>, std::shared_ptr<StringTable>, std::less<>> tables;
    std::vector<assets::AsyncOperationHandle<>> kept;
    std::set<std::string> warned;
    engine::Event<const Localization::LocalePtr&> changed;
};

State& S() {
    return engine::EngineServices::Current().Get<State>();
}

// Takes over the finished operation's content, once until the next Shutdown. The flag is set
// first, so handlers of the selection event raised below already see IsReady as true.
void Apply(const LocalizationInitializationOperation::Content& content) {
    State& s = S();
    if (s.applied) return;
    s.applied = true;
    if (content.settings) s.settings = content.settings;
    s.locales = content.locales;
    for (const auto& [key, table] : content.tables) s.tables.emplace(key, table);
    s.kept.insert(s.kept.end(), content.kept.begin(), content.kept.end());
    // A selection made earlier is kept. GetLocale searches s.locales, so the list must be filled
    // before this point. With startup code "fr" not available, startupLocale "en" and the locales
    // zh-Hans and en, the choice is en.
    if (!s.selected) {
        Localization::LocalePtr startup = Localization::GetLocale(s.startupCode);
        if (!startup) startup = Localization::GetLocale(s.settings->startupLocale);
        if (!startup && !s.locales.empty()) startup = s.locales.front();
        if (startup) Localization::SetSelectedLocale(startup);
    }
}

void EnsureInitialized() {
    auto init = Localization::InitializationOperation();
    if (!init.IsDone()) init.WaitForCompletion();
}

// The returned pointer refers into the table. It stays valid after the local shared pointer is
// gone because the cache in State also owns the table, until Shutdown clears it.
const std::string* Lookup(std::string_view table, std::string_view entry,
                          const Localization::LocalePtr& locale) {
    if (!locale) return nullptr;
    auto t = Localization::GetTable(table, locale);
    return t ? t->GetEntry(entry) : nullptr;
}

}  // namespace

void Localization::Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    // The asset type table is read before the first scene: the names must be known by then.
    NameTypes();
    engine::Resources::RegisterJsonLoader<Locale>([](const nlohmann::json& j) { return Locale::FromJson(j); });
    engine::Resources::RegisterJsonLoader<StringTable>(
        [](const nlohmann::json& j) { return StringTable::FromJson(j); });
    engine::Resources::RegisterJsonLoader<LocalizationProjectSettings>(
        [](const nlohmann::json& j) { return LocalizationProjectSettings::FromJson(j); });
}

bool Localization::IsInstalled() { return S().installed; }

Localization::InitializationHandle Localization::InitializationOperation() {
    State& s = S();
    if (!s.installed)
        throw engine::InvalidOperationException(
            "Localization is not installed: call localization::Localization::Install() at start-up, before "
            "the asset package starts");
    // Started once until the next Shutdown; later callers share the same handle.
    if (!s.op) {
        s.op = std::make_shared<LocalizationInitializationOperation>();
        s.init = assets::ZeltAssets::ResourceManager().StartOperation(s.op, assets::AsyncOperationHandle<>());
        // Held weakly, so the completion handler does not itself keep the operation alive.
        std::weak_ptr<LocalizationInitializationOperation> op = s.op;
        s.init.Completed() += [op](InitializationHandle) {
            // A completion after a shutdown belongs to a forgotten operation.
            if (auto alive = op.lock(); alive && alive == S().op) Apply(alive->GetContent());
        };
    }
    return s.init;
}

const std::vector<Localization::LocalePtr>& Localization::AvailableLocales() {
    EnsureInitialized();
    return S().locales;
}

// Searches what is loaded already and starts nothing, so it gives null before completion. That
// lets Apply call it while the initialization is still finishing.
Localization::LocalePtr Localization::GetLocale(std::string_view code) {
    for (const auto& locale : S().locales)
        if (locale->Code() == code) return locale;
    return nullptr;
}

Localization::LocalePtr Localization::SelectedLocale() {
    return S().selected;
}

void Localization::SetSelectedLocale(LocalePtr locale) {
    State& s = S();
    // Locales are compared by code too: another object with the same code raises no event, and the
    // earlier object stays selected. Passing null clears the selection and does raise the event.
    if (s.selected == locale || (s.selected && locale && *s.selected == *locale)) return;
    s.selected = std::move(locale);
    s.changed.Invoke(s.selected);
}

engine::Event<const Localization::LocalePtr&>& Localization::SelectedLocaleChanged() {
    return S().changed;
}

// Has an effect only when set before the content is applied, and is forgotten by Shutdown.
void Localization::SetStartupLocale(std::string code) {
    S().startupCode = std::move(code);
}

bool Localization::IsReady() {
    return S().applied;
}

Localization::LocalePtr Localization::ProjectFallbackLocale() {
    EnsureInitialized();
    return GetLocale(S().settings->fallbackLocale);
}

std::string Localization::GetLocalizedString(std::string_view table, std::string_view entry) {
    EnsureInitialized();
    // The selection is read after the wait, because the initialization may be what sets it.
    return GetLocalizedString(table, entry, S().selected);
}

std::string Localization::GetLocalizedString(std::string_view table, std::string_view entry,
                                             const LocalePtr& locale, FallbackBehavior fallback) {
    EnsureInitialized();
    if (const std::string* text = Lookup(table, entry, locale)) return *text;
    if (fallback == FallbackBehavior::UseProjectSettings) {
        LocalePtr other = ProjectFallbackLocale();
        // A fallback equal to the requested locale is skipped, as it would only repeat the lookup
        // that failed. Without a requested locale the fallback is still tried.
        if (other && (!locale || !(*other == *locale)))
            if (const std::string* text = Lookup(table, entry, other)) return *text;
    }
    std::string where = locale ? locale->Code() : std::string("no locale");
    std::string warning =
        fmt::format("Localization: entry \"{0}\" of table \"{1}\" has no text in {2}.", entry, table, where);
    // The whole message is the key, so an entry missing in both "de" and "fr" is logged once for
    // each.
    if (S().warned.insert(warning).second) engine::Log::Warning(warning);
    return {};
}

std::shared_ptr<StringTable> Localization::GetTable(std::string_view table, const LocalePtr& locale) {
    if (!locale) return nullptr;
    EnsureInitialized();
    State& s = S();
    auto key = std::make_pair(std::string(table), locale->Code());
    if (auto it = s.tables.find(key); it != s.tables.end()) return it->second;
    // Not preloaded: found and loaded now, through the same facade calls.
    std::shared_ptr<StringTable> loaded;
    auto locations = assets::ZeltAssets::LoadResourceLocationsAsync(
        StringTable::Address(table, locale->Code()), &assets::ResultTypeOf<std::shared_ptr<StringTable>>());
    auto found = locations.WaitForCompletion();
    // When several locations match the address, the first one is loaded.
    if (found && !found->empty()) {
        auto load = assets::ZeltAssets::LoadAssetAsync<std::shared_ptr<StringTable>>(found->front());
        loaded = load.WaitForCompletion();
        if (load.Status() == assets::ZeltAsyncOperationStatus::Succeeded && loaded) {
            // Acquired before it is kept, to pair with the release in Shutdown; the cached table
            // relies on this load.
            assets::ZeltAssets::ResourceManager().Acquire(load);
            s.kept.push_back(load);
        }
    }
    // A miss is stored as null, so the next call for the same key returns at once instead of
    // searching again.
    s.tables.emplace(std::move(key), loaded);
    return loaded;
}

void Localization::Shutdown() {
    State& s = S();
    // Moved to a local list first, so the loop does not walk a member that code reached from
    // Release could change.
    std::vector<assets::AsyncOperationHandle<>> kept = std::move(s.kept);
    for (auto& handle : kept) assets::ZeltAssets::Release(handle);
    // Dropping the operation also makes a late completion fail the comparison in its handler, so
    // old content cannot be applied.
    s.op.reset();
    s.init = {};
    s.applied = false;
    s.settings = std::make_shared<LocalizationProjectSettings>();
    s.locales.clear();
    s.selected.reset();
    s.startupCode.clear();
    s.tables.clear();
    s.warned.clear();
    s.changed.Clear();
}

}  // namespace localization
