/*
 * Runs the start-up loads as a chain of stages: package, settings, locale locations, locales, then
 * the preloaded tables. Execute only starts the first; each call of InvokeWaitForCompletion ticks
 * the outstanding requests once and lets Advance go as far as the finished ones allow. Results and
 * the handles behind them gather in m_Content, to be read after completion.
 */
#include "localization/LocalizationInitializationOperation.h"

#include <algorithm>

#include <fmt/format.h>

#include "assets/ZeltAssets.h"
#include "engine/core/Log.h"

namespace localization {

namespace {
// One step of a request this operation waits for; it is also on the pump, but waiting on
// this operation alone must finish it too.
void StepOnce(const assets::AsyncOperationHandle<>& handle) {
    // The handle of a stage not yet reached is still default-made and is passed over here.
    if (handle.IsValid() && !handle.IsDone()) handle.Tick();
}
// A request that was never started counts as not succeeded, which is how a table without a
// location ends up reported as missing.
bool Succeeded(const assets::AsyncOperationHandle<>& handle) {
    return handle.IsValid() && handle.Status() == assets::ZeltAsyncOperationStatus::Succeeded;
}
}  // namespace

void LocalizationInitializationOperation::Execute() {
    // Waiting for the package first makes every later request a plain one rather than a
    // chain, so the loads it keeps are the loads themselves and go back when released.
    m_PackageInit = assets::ZeltAssets::InitializeAsync();
}

void LocalizationInitializationOperation::InvokeWaitForCompletion() {
    if (!HasExecuted()) InvokeExecute();
    StepOnce(m_PackageInit);
    StepOnce(m_SettingsOp);
    StepOnce(m_LocaleLocationsOp);
    StepOnce(m_LocalesOp);
    for (const TableRequest& t : m_Tables) {
        StepOnce(t.locations);
        StepOnce(t.load);
    }
    Advance();
}

// Takes a reference for the content's user, who has to release each handle in kept; Localization
// does so in Shutdown.
void LocalizationInitializationOperation::Keep(const assets::AsyncOperationHandle<>& handle) {
    assets::ZeltAssets::ResourceManager().Acquire(handle);
    m_Content.kept.push_back(handle);
}

// Starts from the top on every call and returns at the first unfinished stage without blocking. A
// valid handle marks a stage as started, so repeated calls do not request it twice.
void LocalizationInitializationOperation::Advance() {
    if (!m_PackageInit.IsDone()) return;
    if (!m_SettingsOp.IsValid())
        m_SettingsOp = assets::ZeltAssets::LoadAssetAsync<std::shared_ptr<LocalizationProjectSettings>>(
            LocalizationProjectSettings::Key);
    if (!m_SettingsOp.IsDone()) return;
    // This guard also makes the settings be taken over and kept, or the warning logged, just once.
    if (!m_LocaleLocationsOp.IsValid()) {
        if (Succeeded(m_SettingsOp) && m_SettingsOp.Result()) {
            m_Content.settings = m_SettingsOp.Result();
            Keep(m_SettingsOp);
        } else {
            engine::Log::Warning("Localization: the project settings were not found; the defaults are used.");
            m_Content.settings = std::make_shared<LocalizationProjectSettings>();
        }
        m_LocaleLocationsOp = assets::ZeltAssets::LoadResourceLocationsAsync(
            std::vector<assets::RequestKey>{m_Content.settings->localeLabel}, assets::MergeMode::Union,
            &assets::ResultTypeOf<std::shared_ptr<Locale>>());
    }
    if (!m_LocaleLocationsOp.IsDone()) return;
    if (!m_LocalesOp.IsValid())
        m_LocalesOp =
            assets::ZeltAssets::LoadAssetsAsync<std::shared_ptr<Locale>>(m_LocaleLocationsOp.Result(), {});
    if (!m_LocalesOp.IsDone()) return;

    // Runs once per operation; another pass would add the locales and the table requests a second
    // time.
    if (!m_TablesRequested) {
        m_TablesRequested = true;
        if (Succeeded(m_LocalesOp)) {
            Keep(m_LocalesOp);
            for (const auto& locale : *m_LocalesOp.Result())
                if (locale) m_Content.locales.push_back(locale);
        } else {
            engine::Log::Warning("Localization: the project's locales could not be loaded.");
        }
        // Stable, so locales with equal sort orders keep their loaded order: A=1, B=0, C=0 becomes
        // B, C, A.
        std::stable_sort(m_Content.locales.begin(), m_Content.locales.end(),
                         [](const auto& a, const auto& b) { return a->SortOrder() < b->SortOrder(); });
        // One request per pair, all started together: two tables and three locales make six.
        for (const std::string& table : m_Content.settings->preloadTables)
            for (const auto& locale : m_Content.locales)
                m_Tables.push_back({table,
                                    locale->Code(),
                                    assets::ZeltAssets::LoadResourceLocationsAsync(
                                        StringTable::Address(table, locale->Code()),
                                        &assets::ResultTypeOf<std::shared_ptr<StringTable>>()),
                                    {}});
    }

    // Each table moves from location to load on its own. One without a location never gets a load
    // and so does not hold up completion.
    bool pending = false;
    for (TableRequest& t : m_Tables) {
        if (!t.locations.IsDone()) {
            pending = true;
            continue;
        }
        LocationList found = Succeeded(t.locations) ? t.locations.Result() : nullptr;
        if (!t.load.IsValid() && found && !found->empty())
            t.load = assets::ZeltAssets::LoadAssetAsync<std::shared_ptr<StringTable>>(found->front());
        if (t.load.IsValid() && !t.load.IsDone()) pending = true;
    }
    if (pending) return;

    for (const TableRequest& t : m_Tables) {
        std::shared_ptr<StringTable> loaded;
        if (Succeeded(t.load) && t.load.Result()) {
            loaded = t.load.Result();
            Keep(t.load);
        } else {
            engine::Log::Warning(
                fmt::format("Localization: table \"{0}\" of locale {1} was not found.", t.table, t.locale));
        }
        // Missing tables are recorded as null, so a later GetTable finds the entry and does not
        // search again.
        m_Content.tables[{t.table, t.locale}] = std::move(loaded);
    }
    // Reports success even when something was missing. The handle's result is only the settings;
    // the rest is read through GetContent.
    Complete(m_Content.settings, true, std::exception_ptr());
}

}  // namespace localization
