// The twelve undo command classes. Each records one kind of change to one thing with its value before and after,
// and puts either value back. Pointers name what the command changes and are not owned. A material part is held
// as its model and its index there, not as a pointer: a wall rebuild may give a model new parts, and the command
// must then reach the part in the same place rather than a freed one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MathTypes.h"
#include "PlayerRecords.h"
#include "UndoManager.h"

class kubModel;

// True when some component of the positions or of the rotations differs by 0.001 or more, the orbit flags differ,
// or the orbit distances differ by more than 0.001.
bool operator!=(const CameraData& a, const CameraData& b);

// A material part of a model, by index; index -1 means no part.
struct kubPartRef {
    kubModel* model = nullptr;
    int32_t index = -1;

    kubAttribute* Get() const; // null when there is no such part (any more)
};

// The part of the model of object (the object, or a clone's source) that part points at; when part is not one of
// its parts, the part of whatever model of table holds it. No part: index -1.
kubPartRef MakePartRef(const CQenPlyr& player, kubObject* object, kubAttribute* part);

class kubAddRemoveCommand : public ICommand
{
public:
    kubAddRemoveCommand(kubObject* o, bool b, bool a) : ICommand(CommandAddRemove), object(o), before(b), after(a) {}
    bool overwrite(ICommand* newer) override;
    bool undo(CQenPlyr* player) override { return Apply(player, before); }
    bool redo(CQenPlyr* player) override { return Apply(player, after); }
    bool updated() const override { return true; }
    kubCommandKey key() const override { return {type, object, 0, {}}; }

    kubObject* object;
    bool before, after; // the removed (deleted) flag

private:
    bool Apply(CQenPlyr* player, bool removed);
};

class kubOffsetCommand : public ICommand
{
public:
    kubOffsetCommand(kubObject* o, int32_t p, const _D3DVECTOR& b, const _D3DVECTOR& a)
        : ICommand(CommandOffset), object(o), part(p), before(b), after(a)
    {
    }
    bool overwrite(ICommand* newer) override;
    bool undo(CQenPlyr* player) override { return Apply(player, before); }
    bool redo(CQenPlyr* player) override { return Apply(player, after); }
    bool updated() const override;
    kubCommandKey key() const override { return {type, object, part, {}}; }
    bool ismoved() const; // some component differs by more than 0.001

    kubObject* object;
    int32_t part; // 1 position, 2 rotation, 3 scale
    _D3DVECTOR before, after;

private:
    bool Apply(CQenPlyr* player, const _D3DVECTOR& value);
};

class kubSelObjCommand : public ICommand
{
public:
    kubSelObjCommand(kubObject** s, kubObject* b, kubObject* a) : ICommand(CommandSelObj), slot(s), before(b), after(a)
    {
    }
    bool overwrite(ICommand* newer) override;
    bool undo(CQenPlyr*) override
    {
        *slot = before;
        return false;
    }
    bool redo(CQenPlyr*) override
    {
        *slot = after;
        return false;
    }
    bool updated() const override { return before != after; }
    kubCommandKey key() const override { return {type, nullptr, 0, {}}; }

    kubObject** slot;
    kubObject* before;
    kubObject* after;
};

class kubAnimationCommand : public ICommand
{
public:
    struct Pose {
        _D3DVECTOR position, rotation, scale;
    };
    kubAnimationCommand(kubObject* o, const Pose& b, const Pose& a)
        : ICommand(CommandAnimation), object(o), before(b), after(a)
    {
    }
    bool overwrite(ICommand* newer) override;
    bool undo(CQenPlyr*) override { return Apply(before); }
    bool redo(CQenPlyr*) override { return Apply(after); }
    bool updated() const override;
    kubCommandKey key() const override { return {type, object, 0, {}}; }

    kubObject* object;
    Pose before, after;

private:
    bool Apply(const Pose& pose);
};

class kubAnimation2Command : public ICommand
{
public:
    kubAnimation2Command(int32_t f, std::vector<int32_t> b, std::vector<int32_t> a)
        : ICommand(CommandAnimation2), file(f), before(std::move(b)), after(std::move(a))
    {
    }
    bool overwrite(ICommand* newer) override;
    bool undo(CQenPlyr* player) override { return Apply(player, before); }
    bool redo(CQenPlyr* player) override { return Apply(player, after); }
    bool updated() const override { return before != after; }
    kubCommandKey key() const override { return {type, nullptr, file, {}}; }

    int32_t file; // index of a loaded scene file
    std::vector<int32_t> before, after;

private:
    bool Apply(CQenPlyr* player, const std::vector<int32_t>& played);
};

class kubMaterialCommand : public ICommand
{
public:
    kubMaterialCommand(kubObject* o, kubPartRef p, int32_t k, int32_t b, int32_t a)
        : ICommand(CommandMaterial), object(o), attribute(p), kind(k), before(b), after(a)
    {
    }
    bool overwrite(ICommand* newer) override;
    bool undo(CQenPlyr* player) override { return Apply(player, before); }
    bool redo(CQenPlyr* player) override { return Apply(player, after); }
    bool updated() const override { return before != after; }
    kubCommandKey key() const override;

    kubObject* object;
    kubPartRef attribute;
    int32_t kind; // material kind 0..9
    int32_t before, after;

private:
    bool Apply(CQenPlyr* player, int32_t value);
};

class kubMapCommand : public ICommand
{
public:
    kubMapCommand(kubObject* o, kubPartRef p, int32_t s, Texture* b, Texture* a)
        : ICommand(CommandMap), object(o), attribute(p), slot(s), before(b), after(a)
    {
    }
    bool overwrite(ICommand* newer) override;
    bool undo(CQenPlyr*) override { return Apply(before); }
    bool redo(CQenPlyr*) override { return Apply(after); }
    bool updated() const override { return before != after; }
    kubCommandKey key() const override;

    kubObject* object;
    kubPartRef attribute; // no part: the object's own texture
    int32_t slot;         // 0 base, 1 bump, 3 light map, 5 environment, 10 specular
    Texture* before;      // owned by the texture cache
    Texture* after;

private:
    bool Apply(Texture* texture);
};

class kubMetadataCommand : public ICommand
{
public:
    kubMetadataCommand(kubObject* o, kubPartRef p, std::string b, std::string a)
        : ICommand(CommandMetadata), object(o), attribute(p), before(std::move(b)), after(std::move(a))
    {
    }
    bool overwrite(ICommand* newer) override;
    bool undo(CQenPlyr* player) override { return Apply(player, before); }
    bool redo(CQenPlyr* player) override { return Apply(player, after); }
    bool updated() const override { return before != after; }
    kubCommandKey key() const override;

    kubObject* object;
    kubPartRef attribute; // no part: the object's loaded file
    std::string before, after;

private:
    bool Apply(CQenPlyr* player, const std::string& text);
};

class kubRemapCommand : public ICommand
{
public:
    kubRemapCommand(kubObject* o, std::string n) : ICommand(CommandRemap), object(o), name(std::move(n)) {}
    bool overwrite(ICommand* newer) override;
    bool undo(CQenPlyr* player) override { return Apply(player); }
    bool redo(CQenPlyr* player) override { return Apply(player); }
    bool updated() const override { return false; }
    kubCommandKey key() const override { return {type, object, 0, name}; }

    kubObject* object;
    std::string name; // the remapped part's name; "" every textured part

private:
    bool Apply(CQenPlyr* player);
};

class kubWallparamCommand : public ICommand
{
public:
    kubWallparamCommand(kubObject* o, std::string b, std::string a)
        : ICommand(CommandWallparam), object(o), before(std::move(b)), after(std::move(a))
    {
    }
    bool overwrite(ICommand* newer) override;
    bool undo(CQenPlyr* player) override { return Apply(player, before); }
    bool redo(CQenPlyr* player) override { return Apply(player, after); }
    bool updated() const override { return before != after; }
    kubCommandKey key() const override { return {type, object, 0, {}}; }

    kubObject* object; // a wall model
    std::string before, after;

private:
    bool Apply(CQenPlyr* player, const std::string& text);
};

class kubGroupCommand : public ICommand
{
public:
    kubGroupCommand(kubObject* o, int32_t b, int32_t a) : ICommand(CommandGroup), object(o), before(b), after(a) {}
    bool overwrite(ICommand* newer) override;
    bool undo(CQenPlyr*) override { return Apply(before); }
    bool redo(CQenPlyr*) override { return Apply(after); }
    bool updated() const override { return before != after; }
    kubCommandKey key() const override { return {type, object, 0, {}}; }

    kubObject* object;
    int32_t before, after;

private:
    bool Apply(int32_t group);
};

class kubCameraCommand : public ICommand
{
public:
    kubCameraCommand(const CameraData& b, const CameraData& a, bool w)
        : ICommand(CommandCamera), before(b), after(a), wheel(w)
    {
    }
    bool overwrite(ICommand* newer) override;
    bool undo(CQenPlyr* player) override;
    bool redo(CQenPlyr* player) override;
    bool updated() const override { return wheel || before != after; }
    kubCommandKey key() const override { return {type, nullptr, 0, {}}; }

    CameraData before, after;
    bool wheel;
};
