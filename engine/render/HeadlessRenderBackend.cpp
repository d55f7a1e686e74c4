/*
 * Takes its size from the screen, so callers get a usable surface size without a window; saving a
 * PNG logs an error and fails.
 */
#include "engine/render/HeadlessRenderBackend.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace engine {

int HeadlessRenderBackend::width() const { return Screen::width(); }
int HeadlessRenderBackend::height() const { return Screen::height(); }

bool HeadlessRenderBackend::SavePng(const std::filesystem::path& file) {
    Log::Error("Render: the headless back end keeps no frame to write to " + file.string());
    return false;
}

}  // namespace engine
