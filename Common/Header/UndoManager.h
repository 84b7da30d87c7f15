// Undo and redo: commands, the step that owns them, and the manager with its undo and redo stacks. Only what the
// player core uses so far is declared here; the editing code completes it.
#pragma once

#include <deque>
#include <vector>

class CQenPlyr;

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

    CQenPlyr* player = nullptr;
    kubOperation* operation = nullptr;   // the step being built
    std::deque<kubOperation*> undoStack; // top at the back
    std::deque<kubOperation*> redoStack;
    bool enabled = false;
};
