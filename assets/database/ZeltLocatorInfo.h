/*
 * Keeps a locator together with the local hash and catalog location it was registered with, plus
 * an update flag. The first three are set as a group, by the constructor or by UpdateContent,
 * while the flag changes only through its own setter.
 */
#pragma once
// The record of one registered locator. Catalog hashes and remote catalogs do not exist
// in this system, so those parts stay absent and content never needs updating.
#include <memory>
#include <optional>
#include <string>

#include "assets/IZeltLocation.h"
#include "assets/IZeltLocator.h"

namespace assets {

class ZeltLocatorInfo {
public:
    ZeltLocatorInfo(std::shared_ptr<IZeltLocator> locator, std::optional<std::string> localHash,
                    std::shared_ptr<IZeltLocation> catalogLocation)
        : m_Locator(std::move(locator)), m_LocalHash(std::move(localHash)), m_CatalogLocation(std::move(catalogLocation)) {}

    // Returns a reference into this record, so copy the pointer to keep the old locator alive
    // across UpdateContent.
    const std::shared_ptr<IZeltLocator>& Locator() const { return m_Locator; }
    const std::optional<std::string>& LocalHash() const { return m_LocalHash; }
    const std::shared_ptr<IZeltLocation>& CatalogLocation() const { return m_CatalogLocation; }
    bool ContentUpdateAvailable() const { return m_ContentUpdateAvailable; }
    void SetContentUpdateAvailable(bool available) { m_ContentUpdateAvailable = available; }

    std::shared_ptr<IZeltLocation> HashLocation() const { return nullptr; }
    bool CanUpdateContent() const { return false; }

    // Replaces all three values at once, a null or absent argument included; a flag set earlier
    // stays as it was.
    void UpdateContent(std::shared_ptr<IZeltLocator> locator, std::optional<std::string> hash,
                       std::shared_ptr<IZeltLocation> location) {
        m_Locator = std::move(locator);
        m_LocalHash = std::move(hash);
        m_CatalogLocation = std::move(location);
    }

private:
    std::shared_ptr<IZeltLocator> m_Locator;
    std::optional<std::string> m_LocalHash;
    std::shared_ptr<IZeltLocation> m_CatalogLocation;
    bool m_ContentUpdateAvailable = false;
};

}  // namespace assets
