/*
 * Builds the command registry and runs host lines against it. The first Execute reaches Executors,
 * which builds the registry from CmdTypes::Program: initializers run first, so their subscriptions
 * are in place before a command can run. Execute then splits the line at blanks, looks the name up
 * and calls the executor. Exceptions derived from std::exception end in the log, both while
 * building and while executing.
 */
#include "platform/CmdManager.h"

#include "engine/core/EngineServices.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace game {
namespace {
// The error as the log shows it: its type and, when it has one, its message.
std::string FullText(const std::exception& e) {
    // Engine exceptions carry a type name and message of their own; others only offer what().
    if (auto* ours = dynamic_cast<const engine::Exception*>(&e))
        return ours->Message().empty() ? ours->TypeName() : ours->TypeName() + ": " + ours->Message();
    return e.what();
}

// The local struct gives this list its own type, and so its own slot, in the current
// EngineServices.
std::vector<std::unique_ptr<ICmdInit>>& KeptInitializers() {
    struct Kept {
        std::vector<std::unique_ptr<ICmdInit>> initializers;
    };
    return engine::EngineServices::Current().Get<Kept>().initializers;
}

// Adjacent separators give empty parts and an empty text gives one empty part, so the result is
// never empty.
std::vector<std::string> SplitKeepingEmpty(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) break;
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}
}  // namespace

const std::vector<std::string> CmdManager::Empty;

CmdManager::Registry CmdManager::Build(const CmdTypes& types) {
    engine::Log::Info("Init CmdManager");
    for (auto& entry : types.initializers) {
        try {
            auto init = entry.create();
            if (!init)
                throw engine::InvalidOperationException("Cannot create an instance of " + entry.name + ".");
            // Kept only after Init succeeds; if Init throws, the initializer is destroyed on
            // leaving the try block, so Init must not leave a pointer to it behind.
            init->Init();
            KeptInitializers().push_back(std::move(init));
        } catch (const std::exception& e) {
            engine::Log::Exception(e);
        }
    }
    Registry registry;
    for (auto& entry : types.executors) {
        try {
            auto executor = entry.create();
            if (!executor)
                throw engine::InvalidOperationException("Cannot create an instance of " + entry.name + ".");
            // The first executor under a name stays. Without this check emplace would ignore the
            // second one silently instead of logging it.
            if (registry.contains(entry.name))
                throw engine::ArgumentException("An item with the same key has already been added. Key: " +
                                                entry.name);
            registry.emplace(entry.name, std::move(executor));
        } catch (const std::exception& e) {
            engine::Log::Exception(e);
        }
    }
    return registry;
}

// The function-local static makes the build happen once, on the first call.
const CmdManager::Registry& CmdManager::Executors() {
    static const Registry registry = Build(CmdTypes::Program());
    return registry;
}

void CmdManager::Execute(const std::string& token) {
    try {
        size_t blank = token.find(Split);
        std::string name = blank == std::string::npos ? token : token.substr(0, blank);
        const Registry& executors = Executors();
        auto it = executors.find(name);
        if (it == executors.end())
            throw engine::KeyNotFoundException("The given key '" + name +
                                               "' was not present in the dictionary.");
        // "EyePanel" passes no arguments, while "EyePanel " passes one empty string. "EyePanel
        // True" with two blanks passes "" and "True", which counts as two arguments.
        if (blank == std::string::npos)
            it->second->Execute(Empty);
        else
            it->second->Execute(SplitKeepingEmpty(token.substr(blank + 1), Split));
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("Invalid token : {0}\n {1}", token, FullText(e)));
    }
}

}  // namespace game
