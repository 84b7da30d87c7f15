// Animation control: starting, stopping, scrubbing and querying animation groups for the page, material-part
// triggers, hot keys and documents. Groups are named by their index in the player's list everywhere.
//
// Chains: a group whose first element chains (mode 2) continues with that element's group, and so on (the chain
// of the integer progress operations); a chain tree follows every chaining element (the float ones). Every walk
// reaches a group at most once and uses an explicit stack, so a cycle or a deep tree from a file ends safely.
//
// Sections: helpers - starting and stopping - played lists - scrubbing - chain trees - queries.
#include "QenPlyr.h"

#include "KubMath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// ---- Helpers ------------------------------------------------------------------------------------------------------

constexpr uint32_t kPlayLoop = 1;
constexpr uint32_t kPlayChain = 2;

bool IsGroup(const std::vector<ANIMGROUP>& groups, int64_t index)
{
    return index >= 0 && static_cast<uint64_t>(index) < groups.size();
}

// The group a chaining element continues with; -1 for any other element and for an index outside the list.
int64_t ChainTarget(const ANIMGROUPELEM& e, const std::vector<ANIMGROUP>& groups)
{
    if (e.playMode != kPlayChain || !IsGroup(groups, e.nextGroup)) return -1;
    return e.nextGroup;
}

bool Reversed(const ANIMGROUPELEM& e)
{
    return e.endFrame < e.startFrame;
}

// startFrame moved t frames towards endFrame.
uint32_t StartPlus(const ANIMGROUPELEM& e, uint64_t t)
{
    return Reversed(e) ? e.startFrame - static_cast<uint32_t>(t) : e.startFrame + static_cast<uint32_t>(t);
}

uint32_t Distance(uint32_t a, uint32_t b)
{
    return a > b ? a - b : b - a;
}

// The frame an element shows t frames after its start: past its length a looping element wraps, any other waits
// at its end frame.
uint32_t FrameAt(const ANIMGROUPELEM& e, uint64_t t)
{
    if (t > e.length) {
        if (e.playMode != kPlayLoop) return e.endFrame;
        t = e.length ? t % e.length : 0;
    }
    return StartPlus(e, t);
}

int32_t ClampToInt32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// total x percent / 100 truncated, false when it does not fit in 64 bits.
bool PercentOf(uint64_t total, uint64_t percent, uint64_t& out)
{
    uint64_t whole, part;
    if (__builtin_mul_overflow(total / 100, percent, &whole)) return false;
    part = total % 100 * percent / 100; // below 100 x 2^31
    return !__builtin_add_overflow(whole, part, &out);
}

// Walks the chain tree from root depth first in element order, reaching each group at most once. enter(index,
// offset) runs when a group is reached; element(group, e, offset, continues) then runs for each of its elements,
// where continues tells that e chains into a group not reached yet; when it answers true the walk goes into that
// group with offset + the element's length before the next element.
template <class Enter, class Element>
void WalkChainTree(std::vector<ANIMGROUP>& groups, int32_t root, int64_t offset, Enter enter, Element element)
{
    if (!IsGroup(groups, root)) return;
    std::vector<uint8_t> reached(groups.size(), 0);
    struct Frame {
        size_t group;
        int64_t offset;
        size_t next;
    };
    std::vector<Frame> stack;
    auto reach = [&](size_t g, int64_t at) {
        reached[g] = 1;
        enter(g, at);
        stack.push_back({g, at, 0});
    };
    reach(static_cast<size_t>(root), offset);
    while (!stack.empty()) {
        const size_t g = stack.back().group;
        const int64_t at = stack.back().offset;
        const size_t i = stack.back().next++;
        if (i >= groups[g].elements.size()) {
            stack.pop_back();
            continue;
        }
        ANIMGROUPELEM& e = groups[g].elements[i];
        const int64_t next = ChainTarget(e, groups);
        const bool continues = next >= 0 && !reached[static_cast<size_t>(next)];
        if (element(groups[g], e, at, continues) && continues) reach(static_cast<size_t>(next), at + e.length);
    }
}

// The chain of the integer progress operations: the group, then as long as the current group's first element
// chains, that element's group, stopping before a group already in it. Clears every group's visited mark and
// marks the chain's.
std::vector<size_t> ChainOf(std::vector<ANIMGROUP>& groups, int32_t first)
{
    for (ANIMGROUP& g : groups)
        g.visited = 0;
    std::vector<size_t> chain;
    int64_t at = first;
    while (IsGroup(groups, at) && !groups[static_cast<size_t>(at)].visited) {
        ANIMGROUP& g = groups[static_cast<size_t>(at)];
        g.visited = 1;
        chain.push_back(static_cast<size_t>(at));
        at = g.elements.empty() ? -1 : ChainTarget(g.elements[0], groups);
    }
    return chain;
}

bool InPlaylist(const CPlaylist& playlist, int32_t groupIndex)
{
    for (const CPlaylist::Node* n = playlist.First(); n; n = n->next.get())
        if (n->groupIndex == groupIndex) return true;
    return false;
}

void ToZeroPose(kubObject& o)
{
    o.ComputeTransform(o.zeroPosition, o.zeroRotation, o.zeroScale);
}

// Starts the group, places every element t frames after its start, shows that frame and pauses playback.
void ShowFrame(CQenPlyr& player, int32_t groupIndex, uint64_t t)
{
    player.AddAnimationGroup(groupIndex, 0, 0);
    ANIMGROUP& group = player.scene.animGroups[static_cast<size_t>(groupIndex)];
    group.framesPlayed = static_cast<uint32_t>(t);
    for (ANIMGROUPELEM& e : group.elements)
        e.currentFrame = FrameAt(e, t);
    player.PlayAnimation(groupIndex, 1);
    player.anim.paused = 1;
    player.draw.redrawRequest = 1;
}

} // namespace

// ---- Starting and stopping ----------------------------------------------------------------------------------------

void CQenPlyr::AddAnimationGroup(int32_t groupIndex, int record, int triggered)
{
    if (!IsGroup(scene.animGroups, groupIndex)) return;
    ANIMGROUP& group = scene.animGroups[static_cast<size_t>(groupIndex)];
    group.triggered = static_cast<uint32_t>(triggered);
    // Earlier nodes' pointers are refreshed before the playlist follows them to mark take-overs.
    playlist.Repoint(scene.animGroups);
    playlist.Add(groupIndex, &group);
    if (!record || !anim.useplayedanim) return;

    int32_t fileIndex, number;
    GetFidAndIndividualAg(fileIndex, number, groupIndex);
    if (fileIndex < 0 || number < 0 || static_cast<size_t>(fileIndex) >= scene.files.size()) return;
    std::vector<int32_t>& played = scene.files[static_cast<size_t>(fileIndex)].playedAnims;
    const std::vector<int32_t> before = played;
    std::vector<int32_t> after;
    for (int32_t g : played)
        if (g != number) after.push_back(g);
    after.push_back(number);
    played = after;
    operations.addAnimation2Command(fileIndex, before, after);
}

void CQenPlyr::PlayAnimationGroup(int32_t groupIndex)
{
    AddAnimationGroup(groupIndex, 0, 0);
    draw.redrawRequest = 1;
}

void CQenPlyr::RemoveAnimationGroup(int32_t groupIndex)
{
    if (!IsGroup(scene.animGroups, groupIndex)) return;
    playlist.Remove(groupIndex);
}

void CQenPlyr::StopAnimationGroup(int32_t groupIndex)
{
    RemoveAnimationGroup(groupIndex);
    draw.redrawRequest = 1;
}

int32_t CQenPlyr::PlayAnimations(kubObject* object, int32_t n)
{
    if (!object || n < 0) return -1;
    int32_t offset = GetAnimationOffset(object->fileIndex);
    if (offset != -1) AddAnimationGroup(ClampToInt32(int64_t(offset) + n), 1, 0);

    const bool withCopies = (overlay.extraui & 8) && object->groupId != -1 && object->fileIndex >= 0 &&
                            static_cast<size_t>(object->fileIndex) < scene.files.size();
    if (!withCopies) return offset;
    // Copies of the same scene file in the object's furniture group play along, each from its own first group.
    const std::string& fileName = scene.files[static_cast<size_t>(object->fileIndex)].fileName;
    std::vector<uint8_t> started(scene.files.size(), 0);
    for (uint32_t slot = 0; slot < objects.Size(); ++slot) {
        const kubObject* o = objects.objects[slot].get();
        if (!o || o == object || o->groupId != object->groupId || o->fileIndex == object->fileIndex) continue;
        if (o->fileIndex < 0 || static_cast<size_t>(o->fileIndex) >= scene.files.size()) continue;
        if (started[static_cast<size_t>(o->fileIndex)] ||
            scene.files[static_cast<size_t>(o->fileIndex)].fileName != fileName)
            continue;
        started[static_cast<size_t>(o->fileIndex)] = 1;
        offset = GetAnimationOffset(o->fileIndex);
        if (offset != -1) AddAnimationGroup(ClampToInt32(int64_t(offset) + n), 1, 0);
    }
    return offset;
}

void CQenPlyr::PlayAnimationOfSelected(int32_t n)
{
    if (edit.selected && PlayAnimations(edit.selected, n) != -1) draw.redrawRequest = 1;
}

void CQenPlyr::PlayAnimationOfName(const char* text, int32_t n)
{
    if (!text || !*text || n < 0) return;
    std::string name = text;
    bool filtered = false;
    int32_t fileFilter = 0;
    const size_t hash = name.find('#');
    if (hash != std::string::npos) {
        if (hash + 1 < name.size()) {
            // Read like atoi, but an out-of-range number cannot overflow.
            errno = 0;
            const long v = std::strtol(name.c_str() + hash + 1, nullptr, 10);
            fileFilter = errno == ERANGE || v > INT32_MAX || v < INT32_MIN ? -1 : static_cast<int32_t>(v);
            filtered = true;
        }
        name.erase(hash);
    }

    for (uint32_t slot = 0; slot < objects.Size(); ++slot) {
        kubObject* o = objects.objects[slot].get();
        if (!o || o->kind != KUB_MODEL) continue;
        const kubModel& model = *static_cast<const kubModel*>(o);
        if (name != std::string(model.name, strnlen(model.name, sizeof model.name))) continue;
        if (filtered && model.fileIndex != fileFilter) continue;
        const int32_t offset = GetAnimationOffset(model.fileIndex);
        if (offset != -1) AddAnimationGroup(ClampToInt32(int64_t(offset) + n), 1, 0);
        if (filtered) break;
    }
    draw.redrawRequest = 1;
}

// ---- Played lists -------------------------------------------------------------------------------------------------

void CQenPlyr::PlayLastAnimation(int32_t groupIndex)
{
    if (!IsGroup(scene.animGroups, groupIndex)) return;
    int32_t fileIndex = -1;
    bool first = true;
    for (const ANIMGROUPELEM& e : scene.animGroups[static_cast<size_t>(groupIndex)].elements) {
        kubObject* object = objects.FindByIndex(static_cast<int32_t>(e.objectIndex));
        if (!object) continue;
        PlayObjectFrame(object, e.endFrame);
        if (first) fileIndex = object->fileIndex, first = false;
    }
    RecalcBoundingBox(fileIndex);
}

void CQenPlyr::PlayPlayedAnimations(int32_t fileIndex)
{
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= scene.files.size()) return;
    const int32_t offset = GetAnimationOffset(fileIndex);
    if (offset == -1) return;
    // A copy: posing may grow the file table. Numbers come from documents, so the sum is taken wide.
    const std::vector<int32_t> played = scene.files[static_cast<size_t>(fileIndex)].playedAnims;
    for (int32_t group : played)
        PlayLastAnimation(ClampToInt32(int64_t(offset) + group));
}

void CQenPlyr::ResetPlayedAnimation(int32_t fileIndex)
{
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= scene.files.size()) return;
    KUBDATA& file = scene.files[static_cast<size_t>(fileIndex)];
    const int64_t end = int64_t(file.firstObject) + file.objectCount;
    for (int64_t slot = std::max<int64_t>(file.firstObject, 0); slot < end && slot < objects.Size(); ++slot) {
        kubObject* o = objects.objects[static_cast<size_t>(slot)].get();
        if (o && !o->deleted && (o->kind & (KUB_MODEL | KUB_CLONE))) ToZeroPose(*o);
    }
    file.playedAnims.clear();
}

void CQenPlyr::ResetAnimationOfSelected()
{
    if (!edit.selected) return;
    ResetPlayedAnimation(edit.selected->fileIndex);
    RecalcBoundingBox(edit.selected->fileIndex);
    draw.redrawRequest = 1;
}

// ---- Scrubbing ----------------------------------------------------------------------------------------------------

void CQenPlyr::PlayAnimationFrame(int32_t groupIndex, int32_t frame)
{
    if (!IsGroup(scene.animGroups, groupIndex) || frame < 0) return;
    ShowFrame(*this, groupIndex, static_cast<uint64_t>(frame));
}

void CQenPlyr::SetAnimationProgress(int32_t groupIndex, int32_t percent)
{
    if (!IsGroup(scene.animGroups, groupIndex) || percent < 0) return;
    const std::vector<size_t> chain = ChainOf(scene.animGroups, groupIndex);
    uint64_t total = 0;
    for (size_t g : chain)
        total += scene.animGroups[g].length;
    uint64_t target;
    if (!PercentOf(total, static_cast<uint64_t>(percent), target)) return; // far beyond the chain

    uint64_t r = 0;
    for (size_t g : chain) {
        const uint64_t length = scene.animGroups[g].length;
        if (r > target || target > r + length) {
            r += length;
            continue;
        }
        ShowFrame(*this, static_cast<int32_t>(g), target - r);
        return;
    }
}

void CQenPlyr::SetAnimationProgressF(int32_t groupIndex, float percent)
{
    if (!IsGroup(scene.animGroups, groupIndex) || !(percent >= 0) || !std::isfinite(percent)) return;
    anim.animLength = 0;
    RecurseCheckAnimLen(groupIndex, 0);
    const double progress = double(anim.animLength) * percent / 100.0;
    if (progress >= 2147483648.0) return;
    RecurseResetAnimation(groupIndex);
    anim.animProgress = static_cast<int32_t>(progress);
    RecurseSetAnimationProgress(groupIndex, 0);
    RecursePlayAnimation(groupIndex);
}

// ---- Chain trees --------------------------------------------------------------------------------------------------

// A chaining element whose group cannot be entered (outside the list, or reached already) counts as a plain
// element: its own length and frames count, so a cycle of two groups still measures both.

void CQenPlyr::RecurseCheckAnimLen(int32_t groupIndex, int32_t offset)
{
    int64_t longest = anim.animLength;
    WalkChainTree(
        scene.animGroups, groupIndex, offset, [](size_t, int64_t) {},
        [&](ANIMGROUP&, ANIMGROUPELEM& e, int64_t at, bool continues) {
            if (continues) return true;
            longest = std::max<int64_t>(longest, at + e.length);
            return false;
        });
    anim.animLength = ClampToInt32(longest);
}

void CQenPlyr::RecurseResetAnimation(int32_t groupIndex)
{
    WalkChainTree(
        scene.animGroups, groupIndex, 0,
        [&](size_t g, int64_t) {
            playlist.Remove(static_cast<int32_t>(g));
            // A mark left by an earlier walk must not make the showing step pose a group this placement skips.
            scene.animGroups[g].visited = 0;
        },
        [&](ANIMGROUP&, ANIMGROUPELEM& e, int64_t, bool) {
            if (kubObject* o = objects.FindByIndex(static_cast<int32_t>(e.objectIndex))) ToZeroPose(*o);
            return true;
        });
}

void CQenPlyr::RecurseSetAnimationProgress(int32_t groupIndex, int32_t offset)
{
    const int64_t progress = anim.animProgress;
    WalkChainTree(
        scene.animGroups, groupIndex, offset,
        [&](size_t g, int64_t) {
            if (!InPlaylist(playlist, static_cast<int32_t>(g))) {
                playlist.Repoint(scene.animGroups);
                playlist.Add(static_cast<int32_t>(g), &scene.animGroups[g]);
            }
            scene.animGroups[g].visited = 1;
        },
        [&](ANIMGROUP&, ANIMGROUPELEM& e, int64_t at, bool continues) {
            const int64_t local = progress - at;
            if (e.playMode == kPlayLoop) {
                e.currentFrame =
                    StartPlus(e, e.length ? static_cast<uint64_t>(std::max<int64_t>(local, 0)) % e.length : 0);
                return false;
            }
            if (e.playMode == kPlayChain) {
                if (local >= 0 && local < int64_t(e.length)) {
                    e.currentFrame = StartPlus(e, static_cast<uint64_t>(local));
                    return false;
                }
                e.currentFrame = e.endFrame;
                return continues;
            }
            e.currentFrame =
                local >= 0 && local <= int64_t(e.length) ? StartPlus(e, static_cast<uint64_t>(local)) : e.endFrame;
            return false;
        });
}

void CQenPlyr::RecurseGetAnimationProgress(int32_t groupIndex, int32_t offset)
{
    int64_t furthest = anim.animProgress;
    WalkChainTree(
        scene.animGroups, groupIndex, offset, [](size_t, int64_t) {},
        [&](ANIMGROUP& group, ANIMGROUPELEM& e, int64_t at, bool continues) {
            if (e.playMode == kPlayChain && e.currentFrame == e.endFrame && continues) return true;
            const int64_t p = e.playMode == kPlayLoop ? std::min<int64_t>(e.length, group.framesPlayed)
                                                      : Distance(e.startFrame, e.currentFrame);
            furthest = std::max(furthest, at + p);
            return false;
        });
    anim.animProgress = ClampToInt32(furthest);
}

// ---- Queries ------------------------------------------------------------------------------------------------------

void CQenPlyr::GetAnimationFrame(int32_t groupIndex, int32_t* frame)
{
    if (!frame) return;
    *frame = IsGroup(scene.animGroups, groupIndex)
                 ? static_cast<int32_t>(scene.animGroups[size_t(groupIndex)].framesPlayed)
                 : 0;
}

int32_t CQenPlyr::GetAnimationProgress(int32_t groupIndex)
{
    if (!IsGroup(scene.animGroups, groupIndex)) return 0;
    uint64_t total = 0, played = 0;
    bool counting = true;
    for (size_t g : ChainOf(scene.animGroups, groupIndex)) {
        const ANIMGROUP& group = scene.animGroups[g];
        total += group.length;
        if (!counting) continue;
        if (group.framesPlayed > group.length) {
            played += group.length;
        } else {
            played += group.framesPlayed;
            counting = false;
        }
    }
    if (total == 0) return 0;
    return static_cast<int32_t>(float(played) * 100.0f / float(total) + 0.5f);
}

float CQenPlyr::GetAnimationProgressF(int32_t groupIndex)
{
    if (!IsGroup(scene.animGroups, groupIndex)) return 0;
    anim.animLength = 0;
    RecurseCheckAnimLen(groupIndex, 0);
    anim.animProgress = 0;
    RecurseGetAnimationProgress(groupIndex, 0);
    if (anim.animLength == 0) return 0;
    return float(anim.animProgress) * 100.0f / float(anim.animLength);
}

int32_t CQenPlyr::GetAnimationOffset(int32_t fileIndex)
{
    for (size_t g = 0; g < scene.animGroups.size(); ++g) {
        for (const ANIMGROUPELEM& e : scene.animGroups[g].elements) {
            const kubObject* o = objects.FindByIndex(static_cast<int32_t>(e.objectIndex));
            if (o && o->fileIndex == fileIndex) return static_cast<int32_t>(g);
        }
    }
    return -1;
}

void CQenPlyr::GetFidAndIndividualAg(int32_t& fileIndex, int32_t& numberInFile, int32_t groupIndex)
{
    fileIndex = numberInFile = -1;
    if (!IsGroup(scene.animGroups, groupIndex)) return;
    for (int32_t g = 0; g <= groupIndex; ++g) {
        for (const ANIMGROUPELEM& e : scene.animGroups[static_cast<size_t>(g)].elements) {
            const kubObject* o = objects.FindByIndex(static_cast<int32_t>(e.objectIndex));
            if (!o || o->fileIndex == fileIndex) continue;
            fileIndex = o->fileIndex;
            numberInFile = groupIndex - g;
            break;
        }
    }
}

void CQenPlyr::GetCameraAnimation(char** text)
{
    if (!text) return;
    std::string list;
    for (size_t g = 0; g < scene.animGroups.size(); ++g) {
        if (!scene.animGroups[g].animatesCamera) continue;
        if (!list.empty()) list += ',';
        list += std::to_string(g);
    }
    *text = new char[list.size() + 1];
    std::memcpy(*text, list.c_str(), list.size() + 1);
}
