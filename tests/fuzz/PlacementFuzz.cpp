// Arbitrary bytes as a page's placement parameters for AddObjectWithParameter in a local scene: a room of four built
// walls with a selected piece, and a window file appended from a scratch folder. Whatever the text, the request
// either adds nothing or adds the file placed with finite numbers, hung only on a wall; the pending placement and the
// add's flags are idle afterwards, and the step it made undoes and redoes.
#include "../room/WallScene.h"
#include "KubWriter.h"

#include <cmath>
#include <string>

namespace
{

// The window: one closed box 60 x 100 x 10 about its origin, in a file of its own.
const std::string& WindowFile()
{
    static kubwriter::ScratchDir folder;
    static const std::string path = [] {
        kubwriter::KubScene s;
        kubwriter::RawMaterial m;
        m.name = "glass";
        s.materials.push_back(m);
        kubwriter::KubScene::Object o;
        o.name = "furn_window";
        s.objects.push_back(o);
        for (int n = 0; n < 8; ++n)
            s.vertices.push_back({n & 1 ? 30.0f : -30.0f, n & 4 ? 100.0f : 0.0f, n & 2 ? 5.0f : -5.0f});
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces)
            for (int t = 0; t < 2; ++t) {
                kubwriter::KubScene::Face face;
                face.v[0] = f[0], face.v[1] = f[1 + t], face.v[2] = f[2 + t];
                s.faces.push_back(face);
            }
        s.meshes.push_back({0, 8, 0, 12, 0});
        return folder.Write("wnd_window.kub", s.File());
    }();
    return path;
}

bool Finite(const _D3DVECTOR& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Idle(const CQenPlyr& p)
{
    const PlacementState& s = p.placement;
    return !s.placeDefault && !s.placeAhead && !s.placementPending && s.placementWall == -1 &&
           s.placementReplaceMode == 0 && s.attachWall == -1 && !p.edit.addingObject && !p.load.addingWithPlacement;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    WallScene scene({{0, 0}, {400, 0}, {400, 300}, {0, 300}}, {{0, 1, 10}, {1, 2, 10}, {2, 3, 10}, {3, 0, 10}});
    scene.BuildAll();
    CQenPlyr& p = scene.p;
    p.operations.enabled = true;
    p.load.localLoad = 1;
    p.SetDocumentBase("file:///");
    KUBDATA room;
    room.kind = 4;
    p.scene.files.push_back(room);
    p.edit.selected = scene.Wall(0);

    const size_t files = p.scene.files.size();
    p.AddObjectWithParameter(WindowFile().c_str(), text.c_str());
    if (!Idle(p)) __builtin_trap();
    if (p.scene.files.size() > files) {
        const KUBDATA& added = p.scene.files.back();
        kubObject* piece = p.objects.FindByIndex(added.firstObject);
        if (!piece || !Finite(piece->offsetPosition) || !Finite(piece->offsetRotation)) __builtin_trap();
        if (piece->wallParentIndex != -1 && !p.IsWallSlot(piece->wallParentIndex)) __builtin_trap();
    }
    p.Undo();
    p.Redo();
    return 0;
}
