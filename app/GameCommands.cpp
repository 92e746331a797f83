#include "app/GameCommands.h"

namespace lumkin {

void AddGameCommands(ScriptRunner& /*runner*/) {}

}  // namespace lumkin
