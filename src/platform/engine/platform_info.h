#pragma once
// The platform the game runs on, for choices such as per-platform ad units.

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, OtherPlayer };

RuntimePlatform runningPlatform();

}  // namespace engine
