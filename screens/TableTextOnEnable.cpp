#include "screens/TableTextOnEnable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"

namespace game {

void TableTextOnEnable::OnEnable() {
    auto* text = gameObject()->GetComponent<engine::Text>();
    if (!text || entry.empty()) return;
    std::string value = localization::Localization::GetLocalizedString(table, entry);
    // A missing entry (already logged) keeps the text the scene gave.
    if (!value.empty()) text->SetText(value);
}

}  // namespace game
