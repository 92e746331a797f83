#include "app/GameCommands.h"

#include "app/DragCommand.h"

namespace lumkin {

void AddGameCommands(ScriptRunner& runner) {
    AddDragCommand(runner);
}

}  // namespace lumkin
