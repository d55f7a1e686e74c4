/*
 * Turns a stored exception into text by rethrowing it, since an exception_ptr cannot be read
 * directly.
 */
#include "engine/core/Exceptions.h"

namespace engine {

std::string MessageOf(const std::exception_ptr& e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace engine
