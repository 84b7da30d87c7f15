// Undo and redo: the command interface, the step that owns its commands, and the manager with its undo and redo
// stacks. The command classes are in UndoCommands.h.
//
// Every edit records its before and after values as a command in the step being built; commands of the same kind
// for the same thing merge while the step is built, so a drag over many ticks leaves one command. Whoever ends the
// gesture or the script call closes the step with pushoperation, which keeps it only when something changed.
// Commands point at objects of the object table, never own them; the scene's clear empties the manager first
// thing, so no step outlives the objects it names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "MathTypes.h"
#include "PlayerRecords.h"

class CQenPlyr;
class kubObject;
class kubAttribute;
class Texture;

// The commands' type bits.
enum kubCommandType : int32_t {
    CommandAddRemove = 1,
    CommandOffset = 2,
    CommandSelObj = 4,
    CommandAnimation = 8,
    CommandAnimation2 = 16,
    CommandMaterial = 32,
    CommandMap = 64,
    CommandMetadata = 128,
    CommandRemap = 256,
    CommandWallparam = 512,
    CommandGroup = 1024,
    CommandCamera = 2048,
};

// Which thing a command changes: two commands can merge only when their keys are equal. The step looks a new
// command's key up instead of offering it to every command it holds, so merging stays linear in the edits.
struct kubCommandKey {
    int32_t type = 0;
    const void* thing = nullptr; // the object (null for the selection and the camera)
    int64_t detail = 0;          // part number, material kind, slot or file, as the class needs
    std::string name;            // the remapped part's name

    bool operator==(const kubCommandKey& other) const
    {
        return type == other.type && thing == other.thing && detail == other.detail && name == other.name;
    }
};

struct kubCommandKeyHash {
    std::size_t operator()(const kubCommandKey& key) const;
};

// One recorded edit with its before and after values.
class ICommand
{
public:
    explicit ICommand(int32_t commandType) : type(commandType) {}
    virtual ~ICommand() = default;
    ICommand(const ICommand&) = delete;
    ICommand& operator=(const ICommand&) = delete;

    // When newer changes the same thing (its key equals this one's), takes over newer's after value and answers
    // true; the caller then deletes newer.
    virtual bool overwrite(ICommand* newer) = 0;
    // Apply the before (undo) or the after (redo) value. The answers only steer the transform event of undo.
    virtual bool undo(CQenPlyr* player) = 0;
    virtual bool redo(CQenPlyr* player) = 0;
    // Whether the command records a change.
    virtual bool updated() const = 0;
    // The thing the command changes (see kubCommandKey).
    virtual kubCommandKey key() const = 0;

    const int32_t type; // one kubCommandType bit
};

// One undo step; owns its commands.
class kubOperation
{
public:
    kubOperation() = default;
    virtual ~kubOperation(); // deletes the commands in recording order
    kubOperation(const kubOperation&) = delete;
    kubOperation& operator=(const kubOperation&) = delete;

    // Takes command: merged into the first command of the same key (command is deleted then), else appended.
    void addcommand(ICommand* command);
    bool updated() const; // some command records a change
    // Every command's undo (redo), first to last; true when any answered true; types gets their type bits.
    bool undo(CQenPlyr* player, int& types);
    bool redo(CQenPlyr* player, int& types);

    std::vector<ICommand*> commands; // in recording order

private:
    bool Run(CQenPlyr* player, int& types, bool (ICommand::*apply)(CQenPlyr*));
    std::unordered_map<kubCommandKey, std::size_t, kubCommandKeyHash> byKey; // key -> index in commands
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

    // ---- Steps ----
    // Takes command into the step being built, making the step when there is none. Does not test enabled.
    void addcommand(ICommand* command);
    // While enabled: keeps the step being built on the undo stack when it changed something (emptying the redo
    // stack), else deletes it; then shows the state on the control panel.
    void pushoperation();
    void cleanupoperation(); // while enabled: deletes the step being built
    // Undo (redo) the top step of the undo (redo) stack and move it to the other stack; false while disabled or
    // with nothing to undo (redo), else the step's answer.
    bool undo();
    bool redo();
    // Bit 0 when an undo step is available, bit 1 when a redo step is; 0 while disabled.
    int isenable() const { return enabled ? (undoStack.empty() ? 0 : 1) | (redoStack.empty() ? 0 : 2) : 0; }
    bool isoperating() const { return operation != nullptr; }
    // The step being built moved its object: its first offset command's before and after differ by more than
    // 0.001 in some component.
    bool ismoved() const;
    void resetundo(); // deletes every step of the undo stack, top down
    void resetredo(); // the same for the redo stack
    // Deletes the step being built and empties both stacks, enabled or not: the scene's clear calls it, and no
    // step may outlive the objects it points at.
    void reset();

    // ---- Recording (each does nothing while disabled; the noted ones also need extraui bit 64) ----
    void addAddRemoveCommand(kubObject* object, bool removedBefore, bool removedAfter);
    // part: 1 position, 2 rotation, 3 scale of the object's user offset.
    void addOffsetCommand(kubObject* object, int32_t part, const _D3DVECTOR& before, const _D3DVECTOR& after);
    void addSelObjCommand(kubObject** slot, kubObject* before, kubObject* after);
    void addAnimationCommand(kubObject* object, const _D3DVECTOR& positionBefore, const _D3DVECTOR& rotationBefore,
                             const _D3DVECTOR& scaleBefore, const _D3DVECTOR& positionAfter,
                             const _D3DVECTOR& rotationAfter, const _D3DVECTOR& scaleAfter);
    void addAnimation2Command(int32_t fileIndex, const std::vector<int32_t>& before, const std::vector<int32_t>& after);
    // Material kind 0..9 of a part of the object's model (bit 64).
    void addMaterialCommand(kubObject* object, kubAttribute* part, int32_t kind, int32_t before, int32_t after);
    // slot: 0 base, 1 bump, 3 light map, 5 environment, 10 specular; a null part is the object's own texture
    // (bit 64).
    void addMapCommand(kubObject* object, kubAttribute* part, int32_t slot, Texture* before, Texture* after);
    // A null part is the metadata of the object's loaded file (bit 64).
    void addMetadataCommand(kubObject* object, kubAttribute* part, const std::string& before, const std::string& after);
    void addRemapCommand(kubObject* object, const std::string& partName);
    void addWallparamCommand(kubObject* wall, const std::string& before, const std::string& after);
    void addGroupCommand(kubObject* object, int32_t before, int32_t after);
    // Not recorded in view mode 2.
    void addCameraCommand(const CameraData& before, const CameraData& after);
    // A wheel turn of the camera: merged into the top undo step when its last command is a wheel turn, else
    // recorded as a step of its own at once (view mode 2: nothing).
    void addAndPushWheelCommand(const CameraData& before, const CameraData& after);

    CQenPlyr* player = nullptr;
    kubOperation* operation = nullptr;   // the step being built
    std::deque<kubOperation*> undoStack; // top at the back
    std::deque<kubOperation*> redoStack;
    bool enabled = false;

private:
    bool Recording(bool needsExtraBit) const; // enabled, and extraui bit 64 when asked
    bool Apply(std::deque<kubOperation*>& from, std::deque<kubOperation*>& to, bool undoing);
};
