#pragma once
// The registration table of the host command channel: every initializer and every
// command class of the program, each under its simple class name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ICmdExecutor.h"
#include "platform/ICmdInit.h"

namespace game {

struct CmdTypes {
    template <class I>
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<I>()> create;
    };

    std::vector<Entry<ICmdInit>> initializers;
    std::vector<Entry<ICmdExecutor>> executors;

    // The program's classes.
    static const CmdTypes& Program();
};

}  // namespace game
