#pragma once
#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/ui/Shader.h"
#include "engine/ui/Vector4.h"

namespace engine {

// A shader with named float and vector properties. Graphics share a material by pointer;
// copies are independent.
class Material {
public:
    explicit Material(std::shared_ptr<const Shader> shader = nullptr) : shader_(std::move(shader)) {}

    const std::shared_ptr<const Shader>& shader() const { return shader_; }

    void SetFloat(int id, float v) { floats_[id] = v; }
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    // Zero when the property was never set.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }

    void SetVector(int id, Vector4 v) { vectors_[id] = v; }
    void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }

    bool HasProperty(int id) const { return floats_.count(id) || vectors_.count(id); }

private:
    std::shared_ptr<const Shader> shader_;
    std::unordered_map<int, float> floats_;
    std::unordered_map<int, Vector4> vectors_;
};

}  // namespace engine
