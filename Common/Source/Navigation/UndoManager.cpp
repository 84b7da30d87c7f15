// The undo manager's ownership of its steps. Not yet built: recording, closing, undoing and redoing steps come
// with editing; what is here lets the player empty the manager with the scene.

#include "UndoManager.h"
#include "NotYetBuilt.h"

kubOperation::~kubOperation()
{
    for (ICommand* command : commands)
        delete command;
}

kubOperationManager::~kubOperationManager()
{
    reset();
    // Steps left while disabled are still owned here.
    delete operation;
    operation = nullptr;
    resetundo();
    resetredo();
}

void kubOperationManager::resetundo()
{
    while (!undoStack.empty()) {
        delete undoStack.back();
        undoStack.pop_back();
    }
}

void kubOperationManager::resetredo()
{
    while (!redoStack.empty()) {
        delete redoStack.back();
        redoStack.pop_back();
    }
}

void kubOperationManager::reset()
{
    if (!enabled) return;
    delete operation;
    operation = nullptr;
    resetundo();
    resetredo();
}

// Not yet built: with no recording there is no step to close and a selection change leaves none.
void kubOperationManager::addSelObjCommand(kubObject**, kubObject*, kubObject*)
{
    KubNotYetBuilt("kubOperationManager::addSelObjCommand");
}

void kubOperationManager::pushoperation()
{
    KubNotYetBuilt("kubOperationManager::pushoperation");
}
