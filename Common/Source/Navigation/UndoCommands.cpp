// Commands of the undo manager. Not yet built: recording edits comes with editing; until then an added object
// or a played animation leaves no undo step, so undo has nothing to take back.

#include "UndoManager.h"
#include "NotYetBuilt.h"

void kubOperationManager::addAddRemoveCommand(kubObject*, bool, bool)
{
    KubNotYetBuilt("kubOperationManager::addAddRemoveCommand");
}

void kubOperationManager::addAnimation2Command(int32_t, const std::vector<int32_t>&, const std::vector<int32_t>&)
{
    KubNotYetBuilt("kubOperationManager::addAnimation2Command");
}
