#pragma once

#include "platform/engine/detail/internal_only.h"

namespace engine {

// True when OpenAL's default device opens, asked in a child process so that
// this process has not touched OpenAL yet and may still pick its driver.
bool defaultDeviceOpensInChildProcess();

}  // namespace engine
