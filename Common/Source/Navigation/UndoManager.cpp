// The undo manager: steps and their commands, the undo and redo stacks, and the player's operations around them
// (Undo, Redo, the scripted batch, the follow-up after an undo or redo and the panel's undo and redo buttons).
//
// Sections: command keys | step | manager | player operations

#include "UndoManager.h"
#include "UndoCommands.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "QenPlyr.h"

#include "SceneObject.h"

// ---- Command keys ----

std::size_t kubCommandKeyHash::operator()(const kubCommandKey& key) const
{
    std::size_t h = std::hash<const void*>()(key.thing);
    h = h * 31 + std::hash<int64_t>()(key.detail);
    h = h * 31 + static_cast<std::size_t>(key.type);
    if (!key.name.empty()) h = h * 31 + std::hash<std::string>()(key.name);
    return h;
}

// ---- Step ----

kubOperation::~kubOperation()
{
    for (ICommand* command : commands)
        delete command;
}

void kubOperation::addcommand(ICommand* command)
{
    std::unique_ptr<ICommand> owned(command);
    kubCommandKey key = owned->key();
    const auto found = byKey.find(key);
    // Keys are unique within a step: once a thing has a command, every later command for it merges into that one,
    // so the lookup meets the command that a walk in recording order would meet first.
    if (found != byKey.end() && commands[found->second]->overwrite(owned.get())) return;
    commands.reserve(commands.size() + 1);
    byKey.emplace(std::move(key), commands.size());
    commands.push_back(owned.release());
}

bool kubOperation::updated() const
{
    for (const ICommand* command : commands)
        if (command->updated()) return true;
    return false;
}

bool kubOperation::Run(CQenPlyr* player, int& types, bool (ICommand::*apply)(CQenPlyr*))
{
    bool any = false;
    types = 0;
    for (ICommand* command : commands) {
        any = (command->*apply)(player) || any;
        types |= command->type;
    }
    return any;
}

bool kubOperation::undo(CQenPlyr* player, int& types)
{
    return Run(player, types, &ICommand::undo);
}

bool kubOperation::redo(CQenPlyr* player, int& types)
{
    return Run(player, types, &ICommand::redo);
}

// ---- Manager ----

kubOperationManager::~kubOperationManager()
{
    reset();
}

void kubOperationManager::addcommand(ICommand* command)
{
    std::unique_ptr<ICommand> owned(command);
    if (!operation) operation = new kubOperation;
    operation->addcommand(owned.release());
}

void kubOperationManager::pushoperation()
{
    if (!enabled || !operation) return;
    if (operation->updated()) {
        undoStack.push_back(operation);
        operation = nullptr;
        resetredo();
    } else {
        delete operation;
        operation = nullptr;
    }
    if (player) player->SetUndoRedoState(isenable());
}

void kubOperationManager::cleanupoperation()
{
    if (!enabled) return;
    delete operation;
    operation = nullptr;
}

bool kubOperationManager::Apply(std::deque<kubOperation*>& from, std::deque<kubOperation*>& to, bool undoing)
{
    if (!enabled || from.empty()) return false;
    kubObject* const selectedBefore = player ? player->edit.selected : nullptr;
    kubOperation* step = from.back();
    from.pop_back();
    to.push_back(step);
    int types = 0;
    const bool result = undoing ? step->undo(player, types) : step->redo(player, types);
    if (player) {
        player->FinishUndoRedo(selectedBefore);
        player->SetUndoRedoState(isenable());
        if (!result && (types & CommandOffset)) player->Fire_OnTransform("");
    }
    return result;
}

bool kubOperationManager::undo()
{
    return Apply(undoStack, redoStack, true);
}

bool kubOperationManager::redo()
{
    return Apply(redoStack, undoStack, false);
}

bool kubOperationManager::ismoved() const
{
    if (!operation) return false;
    for (const ICommand* command : operation->commands)
        if (command->type == CommandOffset) return static_cast<const kubOffsetCommand*>(command)->ismoved();
    return false;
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
    delete operation;
    operation = nullptr;
    resetundo();
    resetredo();
}

// ---- Player operations ----

int32_t CQenPlyr::Undo()
{
    return operations.undo() ? 1 : 0;
}

int32_t CQenPlyr::Redo()
{
    return operations.redo() ? 1 : 0;
}

void CQenPlyr::BeginUpdate()
{
    operations.cleanupoperation();
    edit.batchUpdate = 1;
}

void CQenPlyr::EndUpdate()
{
    operations.pushoperation();
    edit.batchUpdate = 0;
    draw.redrawRequest = 1;
}

void CQenPlyr::CloseEditStep()
{
    if (!edit.batchUpdate) operations.pushoperation();
}

void CQenPlyr::SetUndoRedoState(int state)
{
    if (!(overlay.extraui & 4)) return;
    controlPanel.SetEnabled(9, (state & 1) != 0);
    controlPanel.SetEnabled(10, (state & 2) != 0);
    draw.redrawRequest = 1;
}

std::string CQenPlyr::ClickText(const kubObject& object) const
{
    const kubModel* model = ModelOf(&object);
    std::string text = model ? std::string(model->name, strnlen(model->name, sizeof model->name)) : std::string();
    const std::string* metadata = &object.metadata;
    if (metadata->empty() && object.fileIndex >= 0 && static_cast<size_t>(object.fileIndex) < scene.files.size())
        metadata = &scene.files[static_cast<size_t>(object.fileIndex)].metadata;
    if (!metadata->empty()) text += ":" + *metadata;
    return text;
}

void CQenPlyr::FinishUndoRedo(kubObject* selectedBefore)
{
    kubObject* const now = edit.selected;
    if (now) {
        const kubModel* model = ModelOf(now);
        if (now != selectedBefore && model) Fire_OnClick(ClickText(*now).c_str());
        if (edit.measuring) {
            edit.measuring = 0;
            if (overlay.extraui & 4) controlPanel.SetState(7, 0);
        }
        if (editing.clickmodechange && editing.translationmode == 0 && objects.Size() > 3)
            editing.translationmode = editing.prevTranslationMode = 1;
    } else {
        if (selectedBefore) Fire_OnDeselect();
        if (edit.groupingmode) {
            edit.groupingmode = 0;
            Fire_OnGroupingModeEnd();
        }
        if (editing.clickmodechange && editing.translationmode != 0 && !camera.cameraMode && !camera.topView)
            editing.translationmode = editing.prevTranslationMode = 0;
    }
    draw.redrawRequest = 1;
}
