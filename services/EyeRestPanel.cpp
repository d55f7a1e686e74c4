#include "services/EyeRestPanel.h"

namespace services {
namespace {
bool g_enabled = false;
}

bool EyeRestPanel::enabled() {
    return g_enabled;
}

void EyeRestPanel::SetEnabled(bool value) {
    g_enabled = value;
}

}  // namespace services
