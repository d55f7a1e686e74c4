#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A named shader. The toolkit draws every material the same way; the name tells which
// properties a material's drawing reads ("_ScrollValue" offsets the picture).
class Shader {
public:
    explicit Shader(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // The shader of that name (one object per name for the process).
    static std::shared_ptr<const Shader> Find(std::string_view name);
    // A process-wide id for a property name; the same name always gives the same id.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

private:
    std::string name_;
};

}  // namespace engine
