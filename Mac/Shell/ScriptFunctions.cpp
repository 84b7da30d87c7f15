// The exported scripting functions of the special family, each with its own steps: the getters that store what
// their operation returns, the print without arguments, the room builder's call with its camera packed, and the
// three that store 0 before they look at the handle. sfDrawScene, which no method reaches, redraws as sfDraw does.
// Every other exported function is written from its row of the method table (ScriptFunctionBodies.cpp in the
// build folder).

#include "ScriptFunctionCalls.h"

using kub_script::Direct;

extern "C" {

void sfPrint(CPlyrCtrl* player)
{
    Direct(player, [](CQenPlyr& p) { p.Print(0); });
}

void sfGetAnimationProgress(CPlyrCtrl* player, int32_t group, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.GetAnimationProgress(group); });
}

void sfGetGamma(CPlyrCtrl* player, float* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.GetGamma(); });
}

void sfIsBusy(CPlyrCtrl* player, unsigned char* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.IsBusy() ? 1 : 0; });
}

void sfGetSceneScale(CPlyrCtrl* player, float* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.GetSceneScale(); });
}

void sfGetProjectionAngle(CPlyrCtrl* player, float* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.GetProjectionAngle(); });
}

void sfGetSelectedObject(CPlyrCtrl* player, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.GetSelectedObject(); });
}

void sfGetAnimationProgressF(CPlyrCtrl* player, int32_t group, float* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.GetAnimationProgressF(group); });
}

void sfCreateMadori(CPlyrCtrl* player, const char* points, const char* walls, const char* floors,
                    const char* attributes, float height, float cameraX, float cameraY, float cameraZ, float cameraTurn,
                    const char* package)
{
    Direct(player, [=](CQenPlyr& p) {
        float camera[3] = {cameraX, cameraY, cameraZ};
        p.ScriptCreateMadori(points, walls, floors, attributes, height, camera, cameraTurn, package);
    });
}

void sfNotifyMouseWheel(CPlyrCtrl* player, int32_t x, int32_t y, int32_t delta, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.NotifyMouseWheel(x, y, delta); });
}

void sfGetArea(CPlyrCtrl* player, const char* name, int32_t mode, float* value)
{
    *value = 0;
    Direct(player, [=](CQenPlyr& p) { *value = p.GetArea(name, mode); });
}

void sfUndo(CPlyrCtrl* player, int32_t* value)
{
    *value = 0;
    Direct(player, [=](CQenPlyr& p) { *value = p.Undo(); });
}

void sfRedo(CPlyrCtrl* player, int32_t* value)
{
    *value = 0;
    Direct(player, [=](CQenPlyr& p) { *value = p.Redo(); });
}

void sfDrawScene(CPlyrCtrl* player)
{
    sfDraw(player);
}

} // extern "C"
