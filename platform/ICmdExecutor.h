#pragma once
#include <string>
#include <vector>

namespace game {

// A host command: runs with the arguments of its command line. Failures are thrown; the
// command manager reports them.
class ICmdExecutor {
public:
    virtual ~ICmdExecutor() = default;
    virtual void Execute(const std::vector<std::string>& value) = 0;
};

}  // namespace game
