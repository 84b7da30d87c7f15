// Undo and redo: commands, the step that owns them, and the manager with its undo and redo stacks. Only what the
// player core uses so far is declared here; the editing code completes it.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

class CQenPlyr;
class kubObject;

// One recorded edit with its before and after values.
class ICommand
{
public:
    virtual ~ICommand() = default;
};

// One undo step; owns its commands.
class kubOperation
{
public:
    kubOperation() = default;
    virtual ~kubOperation();
    kubOperation(const kubOperation&) = delete;
    kubOperation& operator=(const kubOperation&) = delete;

    std::vector<ICommand*> commands; // in recording order
};

// The undo manager; owns the steps on both stacks and the step being built.
class kubOperationManager
{
public:
    kubOperationManager() = default;
    virtual ~kubOperationManager();
    kubOperationManager(const kubOperationManager&) = delete;
    kubOperationManager& operator=(const kubOperationManager&) = delete;

    void setplayer(CQenPlyr* owner) { player = owner; }
    void resetundo(); // deletes every step of the undo stack, top down
    void resetredo(); // the same for the redo stack
    void reset();     // while enabled: deletes the step being built and empties both stacks
    // Bit 0 when an undo step is available, bit 1 when a redo step is; 0 while disabled.
    int isenable() const { return enabled ? (undoStack.empty() ? 0 : 1) | (redoStack.empty() ? 0 : 2) : 0; }
    // Records an object's removed flag before and after in the step being built (undo removes an added object).
    void addAddRemoveCommand(kubObject* object, bool removedBefore, bool removedAfter);
    // Records a loaded file's played-animation list before and after as one step.
    void addAnimation2Command(int32_t fileIndex, const std::vector<int32_t>& before, const std::vector<int32_t>& after);
    // Records a change of the selection held in slot from before to after in the step being built.
    void addSelObjCommand(kubObject** slot, kubObject* before, kubObject* after);
    // Closes the step being built and pushes it on the undo stack; a step that changed nothing is dropped.
    void pushoperation();

    CQenPlyr* player = nullptr;
    kubOperation* operation = nullptr;   // the step being built
    std::deque<kubOperation*> undoStack; // top at the back
    std::deque<kubOperation*> redoStack;
    bool enabled = false;
};
