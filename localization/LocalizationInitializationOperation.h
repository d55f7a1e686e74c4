#pragma once
// Loads what the localization needs through the asset-addressing facade, once the package
// is initialized: the project settings, then the project's locales (by their label), then every preloaded
// table in every locale (by its address). It completes when all of them have been loaded or found missing;
// what is missing is logged as a warning and left out.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/IList.h"
#include "assets/IZeltLocation.h"
#include "assets/operations/AsyncOperationHandle.h"
#include "assets/operations/ZeltAsyncOperationBase.h"
#include "localization/Locale.h"
#include "localization/LocalizationProjectSettings.h"
#include "localization/StringTable.h"

namespace localization {

class LocalizationInitializationOperation
    : public assets::ZeltAsyncOperationBase<std::shared_ptr<LocalizationProjectSettings>> {
public:
    using ResultT = std::shared_ptr<LocalizationProjectSettings>;
    using LocationList = assets::IList<std::shared_ptr<assets::IZeltLocation>>;

    // What the operation loaded, complete once it is done.
    struct Content {
        std::shared_ptr<LocalizationProjectSettings> settings;
        // In the project's order.
        std::vector<std::shared_ptr<Locale>> locales;
        // (table name, locale code) → table; null when the database has none.
        std::map<std::pair<std::string, std::string>, std::shared_ptr<StringTable>> tables;
        // Loads kept for as long as their results are used (acquired once each).
        std::vector<assets::AsyncOperationHandle<>> kept;
    };

    const Content& GetContent() const { return m_Content; }

protected:
    void Execute() override;
    // Steps what it waits for, then moves on as far as the finished requests allow.
    void InvokeWaitForCompletion() override;

private:
    struct TableRequest {
        std::string table;
        std::string locale;
        assets::AsyncOperationHandle<LocationList> locations;
        assets::AsyncOperationHandle<std::shared_ptr<StringTable>> load;
    };

    void Advance();
    void Keep(const assets::AsyncOperationHandle<>& handle);

    assets::AsyncOperationHandle<> m_PackageInit;
    assets::AsyncOperationHandle<std::shared_ptr<LocalizationProjectSettings>> m_SettingsOp;
    assets::AsyncOperationHandle<LocationList> m_LocaleLocationsOp;
    assets::AsyncOperationHandle<assets::IList<std::shared_ptr<Locale>>> m_LocalesOp;
    std::vector<TableRequest> m_Tables;
    bool m_TablesRequested = false;
    Content m_Content;
};

}  // namespace localization
