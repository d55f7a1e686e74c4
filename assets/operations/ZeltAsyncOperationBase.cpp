/*
 * Holds the parts of the operation base that do not depend on its result type, so the template
 * calls them instead of repeating them. They cover ids, call stacks, errors, handle text and the
 * path for completing an operation at once.
 */
#include "assets/operations/ZeltAsyncOperationBase.h"

#include "engine/core/EngineServices.h"

#include <execinfo.h>

#include <cstdlib>

#include <fmt/format.h>

#include "assets/operations/Awaiter.h"
#include "engine/core/Guid.h"

namespace assets::detail {

namespace {
// Returned by reference so SetInitializationDriver can assign through it; the slot stays null
// until then.
InitializationDriver& Driver() {
    struct Slot {
        InitializationDriver driver = nullptr;
    };
    return engine::EngineServices::Current().Get<Slot>().driver;
}
}  // namespace

std::string NewOperationId() { return engine::Guid::NewGuid().ToString('N').substr(0, 8); }

std::string CaptureCallStack() {
    void* frames[64];
    int n = backtrace(frames, 64);
    char** names = backtrace_symbols(frames, n);
    std::string out;
    // Starts at 1 to leave out this function's own frame. A null names array, from a failed
    // allocation, gives an empty string.
    for (int i = 1; names && i < n; ++i) {
        out += names[i];
        out += '\n';
    }
    // backtrace_symbols returns one block holding the array and its strings, so a single free
    // releases it all.
    std::free(names);
    return out;
}

void SetInitializationDriver(InitializationDriver driver) { Driver() = driver; }

void CompleteNow(IZeltAsyncOperation& op) {
    // Must run before the wait, since the operation may depend on initialization having finished;
    // with no driver installed the wait starts directly.
    if (InitializationDriver d = Driver()) d(op);
    Awaiter::Complete(&op);
}

std::exception_ptr LoadFailure(const std::string& id) {
    return std::make_exception_ptr(engine::Exception(id + " load failure"));
}

void ThrowInvalidHandle() { throw engine::InvalidOperationException(kInvalidHandleMessage); }

void ThrowNotOfResultType(const IZeltAsyncOperation& op, const engine::TypeInfo& wanted) {
    throw engine::InvalidCastException("Unable to cast object of type '" + ShortClassName(typeid(op)) +
                                       "' to an operation of result type '" + wanted.FullName() + "'.");
}

std::string HandleText(const IZeltAsyncOperation* op) {
    std::string opText = op ? ShortClassName(typeid(*op)) : std::string();
    // An absent operation counts as done, giving "m_InternalOp: , IsDone: True".
    bool done = !op || op->IsDone();
    return fmt::format("{0}: {1}, {2}: {3}", "m_InternalOp", opText, "IsDone", done ? "True" : "False");
}

}  // namespace assets::detail
