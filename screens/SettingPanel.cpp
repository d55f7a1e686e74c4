/*
 * Copies the game's current settings into the panel's controls and manages what is visible around
 * them. Refresh is the central fill, reached from OnEnable or from Show, depending on whether the
 * panel hides itself or only its listed content. While enabled, the panel also listens for locale
 * changes and polls the full-screen state. Values are written without notifying, so filling a
 * control does not act as a player's choice.
 */
#include "screens/SettingPanel.h"

#include <string>

#include "audio/SoundManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "input/game/ControlLayout.h"
#include "localization/Localization.h"
#include "screens/ResolutionManager.h"

namespace game {

using localization::Localization;

void SettingPanel::OnEnable() {
    // The language chooser shows a change made elsewhere (a key, the driver) too.
    engine::Ref<SettingPanel> self = this;
    // The callback holds a Ref and tests it before use. The IsShown test is needed because the
    // component can be enabled while its content is hidden; the next Show then fills the controls.
    localeToken_ = Localization::SelectedLocaleChanged().Subscribe([self](const auto&) {
        if (self && self->IsShown()) {
            self->ShowSelectedLanguage();
            self->ShowControlLayout();
        }
    });
    if (IsShown()) Refresh();
    for (auto& go : coveredObjects)
        if (go) go->SetActive(false);
}

void SettingPanel::OnDisable() {
    if (localeToken_) Localization::SelectedLocaleChanged().Unsubscribe(localeToken_);
    // Zero marks that there is no subscription, so a token is not released twice.
    localeToken_ = 0;
    for (auto& go : coveredObjects)
        if (go) go->SetActive(true);
}

void SettingPanel::Update() {
    if (fullscreenToggle && fullscreenToggle->isOn() != engine::Screen::fullScreen() && IsShown())
        fullscreenToggle->SetIsOnWithoutNotify(engine::Screen::fullScreen());
}

const engine::MethodTable* SettingPanel::Methods() const {
    static const engine::MethodTable table = engine::MethodTable()
                                                 .Add("Show", &SettingPanel::Show)
                                                 .Add("Hide", &SettingPanel::Hide)
                                                 .Add("Refresh", &SettingPanel::Refresh);
    return &table;
}

// Every reference here is optional: a panel without some control, or a scene without a sound or
// resolution manager, skips that part.
void SettingPanel::Refresh() {
    const bool desktop = !ResolutionManager::IsPhoneScreen();
    for (auto& row : desktopRows)
        if (row) row->SetActive(desktop);
    // The manager sets every panel's resolution dropdown as it fills them.
    if (ResolutionManager* rm = ResolutionManager::instance.get()) rm->FillResolutions();
    if (fullscreenToggle) fullscreenToggle->SetIsOnWithoutNotify(engine::Screen::fullScreen());
    if (const SoundManager* sm = SoundManager::instance.get()) {
        if (volumeSlides[0]) volumeSlides[0]->SetValueWithoutNotify(sm->masterVolume);
        if (volumeSlides[1]) volumeSlides[1]->SetValueWithoutNotify(sm->GetMusicVolume());
        if (volumeSlides[2] && sm->asEffect) volumeSlides[2]->SetValueWithoutNotify(sm->asEffect->volume());
    }
    ShowSelectedLanguage();
    ShowControlLayout();
}

void SettingPanel::ShowControlLayout() {
    if (!controlLayoutDropdown) return;
    const ControlLayout* layout = ControlLayout::Find();
    // The option names follow the language, so they are made afresh each time.
    controlLayoutDropdown->ClearOptions();
    controlLayoutDropdown->AddOptions(
        std::vector<std::string>{Localization::GetLocalizedString("MainLocaleTable", "settings.layoutRow"),
                                 Localization::GetLocalizedString("MainLocaleTable", "settings.layoutStick")});
    // The layout's value serves as the option index, so the two names above must keep the order of
    // ControlLayout's values. With no layout found, Row is selected.
    controlLayoutDropdown->SetValueWithoutNotify(layout ? layout->Layout() : ControlLayout::Row);
    controlLayoutDropdown->RefreshShownValue();
}

void SettingPanel::ShowSelectedLanguage() {
    if (!languageDropdown) return;
    // Each language by its own name, in the project's order.
    const auto& available = Localization::AvailableLocales();
    std::vector<std::string> names;
    int selected = 0;
    for (size_t i = 0; i < available.size(); ++i) {
        // A locale without a name is listed by its code.
        names.push_back(available[i]->Name().empty() ? available[i]->Code() : available[i]->Name());
        if (Localization::SelectedLocale() && *available[i] == *Localization::SelectedLocale())
            selected = int(i);
    }
    // Rebuilt only when the number of locales differs from the options already there; the
    // selection below is set every time.
    if (languageDropdown->options().size() != names.size()) {
        languageDropdown->ClearOptions();
        languageDropdown->AddOptions(names);
    }
    languageDropdown->SetValueWithoutNotify(selected);
    languageDropdown->RefreshShownValue();
}

void SettingPanel::Show() {
    // Read before anything is activated, since afterwards IsShown would be true and the fill at
    // the end would be skipped.
    const bool wasShown = IsShown();
    gameObject()->SetActive(true);
    for (auto& go : shownObjects)
        if (go) go->SetActive(true);
    // Showing the panel's own object fills it (OnEnable); shown content is filled here.
    if (!shownObjects.empty() && !wasShown) Refresh();
}

void SettingPanel::Hide() {
    // The dropdowns are closed while their objects are still active.
    if (languageDropdown) languageDropdown->Hide();
    if (resolutionDropdown) resolutionDropdown->Hide();
    if (controlLayoutDropdown) controlLayoutDropdown->Hide();
    // Deactivating the own object runs OnDisable, which ends the subscription and brings the
    // covered objects back. With listed content the component stays enabled and neither happens.
    if (shownObjects.empty()) gameObject()->SetActive(false);
    for (auto& go : shownObjects)
        if (go) go->SetActive(false);
}

// With no listed content the object's own activity decides. Otherwise every entry must be present
// and active, so a single hidden or missing one counts as not shown.
bool SettingPanel::IsShown() const {
    if (!gameObject()->activeInHierarchy()) return false;
    for (const auto& go : shownObjects)
        if (!go || !go->activeSelf()) return false;
    return true;
}

}  // namespace game
