/*
 * Builds the error line for a failed call; a null message selects the "unknown exception" wording.
 */
#include "engine/log/guarded_call.h"

#include "engine/log/log.h"

namespace engine {

void LogCallFailure(const std::string& what, const char* message) {
    if (message) Log::Error(what + " failed: " + message);
    else Log::Error(what + " failed with an unknown exception");
}

}  // namespace engine
