#pragma once

namespace assets {

struct ZeltConst {
    // Captures each operation's creation call stack into its DebugInfo.
    static constexpr bool UseDebugMode = false;
};

}  // namespace assets
