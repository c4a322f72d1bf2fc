#include "platform/engine/routine.h"

#include <exception>
#include <string>

#include "platform/engine/log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // The routine ends; the game goes on.
    try {
        throw;
    } catch (const std::exception& error) {
        log(std::string("A routine failed: ") + error.what());
    } catch (...) {
        log("A routine failed with an unknown error");
    }
}

}  // namespace engine
