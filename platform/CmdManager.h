#pragma once
// Runs host command lines: "Name" or "Name arg ...", dispatched to the command of that
// name. The registry is built on first use and lives for the process.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/CmdTypes.h"
#include "platform/ICmdExecutor.h"

namespace game {

class CmdManager {
public:
    using Registry = std::map<std::string, std::unique_ptr<ICmdExecutor>>;

    static constexpr const char* Split = " ";
    static const std::vector<std::string> Empty;

    // Command name (compared exactly) to its one executor.
    static const Registry& Executors();

    // Runs one line. Never throws: a failing line is logged as
    // "Invalid token : {line}\n {error}" and changes nothing.
    static void Execute(const std::string& token);

    // Builds a registry from a table: "Init CmdManager" is logged, every initializer is
    // created and run, then every executor is created and added under its name. A class
    // that fails (creation, Init, a name already taken) is logged and left out. Created
    // initializers are kept for the process.
    static Registry Build(const CmdTypes& types);
};

}  // namespace game
