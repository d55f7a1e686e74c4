/*
 * Reads shader properties by id, using find so that a lookup never adds an entry.
 */
#include "engine/ui/Material.h"

namespace engine {

float Material::GetFloat(int id) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
}

Vector4 Material::GetVector(int id) const {
    auto it = vectors_.find(id);
    return it == vectors_.end() ? Vector4{} : it->second;
}

}  // namespace engine
