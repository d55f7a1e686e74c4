/*
 * Passes unlock requests to the achievement service and announces new ones. Each check in Achieve
 * returns early, so the toast appears only after the service has accepted an unlock it did not
 * have before.
 */
#include "screens/SteamAchievement.h"

#include "engine/ui/Text.h"
#include "localization/Localization.h"

namespace game {

engine::Ref<SteamAchievement> SteamAchievement::instance;

void SteamAchievement::Achieve(const std::string& apiName) {
    if (!service || !service->IsInitialized()) return;
    if (service->GetAchievement(apiName)) return;
    if (!service->SetAchievement(apiName)) return;
    service->StoreStats();
    ShowToast(apiName);
}

bool SteamAchievement::IsAchieved(const std::string& apiName) const {
    return service && service->IsInitialized() && service->GetAchievement(apiName);
}

void SteamAchievement::ShowToast(const std::string& apiName) {
    if (!toast) return;
    if (toastName) {
        // An id "X" is looked up as "Achievement_X"; if the table gives an empty text, the id
        // itself is shown, so the line is never blank for a named achievement.
        std::string name =
            localization::Localization::GetLocalizedString("MainLocaleTable", "Achievement_" + apiName);
        toastName->SetText(name.empty() ? apiName : name);
    }
    // Shown again from the start, even while an earlier toast is still up.
    toast->SetActive(false);
    toast->SetActive(true);
}

const engine::MethodTable* SteamAchievement::Methods() const {
    static const engine::MethodTable table = engine::MethodTable().Add("Achieve", &SteamAchievement::Achieve);
    return &table;
}

}  // namespace game
