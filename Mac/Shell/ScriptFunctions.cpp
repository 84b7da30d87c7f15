// The exported scripting functions, in the order of the method table. Each checks the handle, runs the player's
// operation (the bracketed ones between the platform player's startDraw and endDraw, whatever startDraw answers)
// and lets no exception out: a C caller cannot take one, and an operation that runs out of memory has done nothing
// the page could rely on.
//
// The operations guard the renderer themselves, so a call that comes before the first window (no renderer yet) is
// safe and changes only settings.

#include "ScriptFunctions.h"

#include "PlyrCtrl.h"

namespace
{

template <class Work> void Direct(CPlyrCtrl* player, Work&& work) noexcept
{
    if (!player) return;
    try {
        work(static_cast<CQenPlyr&>(*player));
    } catch (...) {
    }
}

template <class Work> void Bracketed(CPlyrCtrl* player, Work&& work) noexcept
{
    if (!player) return;
    try {
        player->startDraw();
        work(static_cast<CQenPlyr&>(*player));
    } catch (...) {
    }
    player->endDraw();
}

} // namespace

extern "C" {

void sfNavigationMode(CPlyrCtrl* player, int32_t n)
{
    Direct(player, [=](CQenPlyr& p) { p.NavigationMode(n); });
}

void sfWalkThroughMode(CPlyrCtrl* player, int32_t n)
{
    Direct(player, [=](CQenPlyr& p) { p.WalkThroughMode(n); });
}

void sfSetAntiAliasing(CPlyrCtrl* player, int32_t n)
{
    Direct(player, [=](CQenPlyr& p) { p.SetAntiAliasing(n); });
}

void sfSetEnvMapping(CPlyrCtrl* player, int32_t n)
{
    Direct(player, [=](CQenPlyr& p) { p.SetEnvMapping(n); });
}

void sfSpeed(CPlyrCtrl* player, float v)
{
    Direct(player, [=](CQenPlyr& p) { p.Speed(v); });
}

void sfStop(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.Stop(); });
}

void sfPause(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.Pause(); });
}

void sfPlay(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.Play(); });
}

void sfPlayAnimationGroup(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.PlayAnimationGroup(n); });
}

void sfPlayAnimationFrame(CPlyrCtrl* player, int32_t n1, int32_t n2)
{
    Bracketed(player, [=](CQenPlyr& p) { p.PlayAnimationFrame(n1, n2); });
}

void sfDraw(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.Redraw(); });
}

void sfDrawScene(CPlyrCtrl* player)
{
    sfDraw(player);
}

void sfSetAttributeColor(CPlyrCtrl* player, const char* text, int32_t n1, int32_t n2, int32_t n3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetAttributeColor(text, n1, n2, n3); });
}

void sfSetAttributeTexture(CPlyrCtrl* player, const char* text1, const char* text2)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetAttributeTexture(text1, text2); });
}

void sfHome(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.Home(); });
}

void sfStraighten(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.Straighten(); });
}

void sfSetCameraPosition(CPlyrCtrl* player, float v1, float v2, float v3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetCameraPosition(v1, v2, v3); });
}

void sfGetCameraPosition(CPlyrCtrl* player, float* x, float* y, float* z)
{
    Direct(player, [=](CQenPlyr& p) { p.GetCameraPosition(x, y, z); });
}

void sfSetCameraRotation(CPlyrCtrl* player, float v1, float v2, float v3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetCameraRotation(v1, v2, v3); });
}

void sfGetCameraRotation(CPlyrCtrl* player, float* x, float* y, float* z)
{
    Direct(player, [=](CQenPlyr& p) { p.GetCameraRotation(x, y, z); });
}

void sfMoveCamera(CPlyrCtrl* player, float v1, float v2, float v3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.MoveCamera(v1, v2, v3); });
}

void sfGoForward(CPlyrCtrl* player, float v)
{
    Bracketed(player, [=](CQenPlyr& p) { p.GoForward(v); });
}

void sfTurnLeftRight(CPlyrCtrl* player, float v)
{
    Bracketed(player, [=](CQenPlyr& p) { p.TurnLeftRight(v); });
}

void sfProjectionAngle(CPlyrCtrl* player, float v)
{
    Bracketed(player, [=](CQenPlyr& p) { p.ProjectionAngle(v); });
}

void sfProjectionDistance(CPlyrCtrl* player, float v)
{
    Bracketed(player, [=](CQenPlyr& p) { p.ProjectionDistance(v); });
}

void sfDrawBox(CPlyrCtrl* player, int32_t n1, int32_t n2)
{
    Bracketed(player, [=](CQenPlyr& p) { p.DrawBox(n1, n2); });
}

void sfAddKUB(CPlyrCtrl* player, const char* text, int32_t n1, int32_t n2)
{
    Bracketed(player, [=](CQenPlyr& p) { p.AddKUB(text, n1, n2); });
}

void sfAddObject(CPlyrCtrl* player, const char* text)
{
    Bracketed(player, [=](CQenPlyr& p) { p.AddObject(text); });
}

void sfDeleteObject(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.DeleteObject(); });
}

void sfDeselectObject(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.DeselectObject(); });
}

void sfSetBoundingBox(CPlyrCtrl* player, unsigned char flag)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetBoundingBox(flag); });
}

void sfSetObjectLock(CPlyrCtrl* player, unsigned char flag)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetObjectLock(flag); });
}

void sfGetObjectLock(CPlyrCtrl* player, unsigned char* value)
{
    Direct(player, [=](CQenPlyr& p) { p.GetObjectLock(value); });
}

void sfSetObjectCollision(CPlyrCtrl* player, unsigned char flag)
{
    Direct(player, [=](CQenPlyr& p) { p.SetObjectCollision(flag); });
}

void sfGetObjectCollision(CPlyrCtrl* player, unsigned char* value)
{
    Direct(player, [=](CQenPlyr& p) { p.GetObjectCollision(value); });
}

void sfTranslationMode(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.TranslationMode(n); });
}

void sfSetMoveAxis(CPlyrCtrl* player, int32_t n1, int32_t n2, int32_t n3)
{
    Direct(player, [=](CQenPlyr& p) { p.SetMoveAxis(n1, n2, n3); });
}

void sfSetRotationAxis(CPlyrCtrl* player, int32_t n1, int32_t n2, int32_t n3)
{
    Direct(player, [=](CQenPlyr& p) { p.SetRotationAxis(n1, n2, n3); });
}

void sfSetRotationIncrement(CPlyrCtrl* player, float v)
{
    Direct(player, [=](CQenPlyr& p) { p.SetRotationIncrement(v); });
}

void sfTurnObject(CPlyrCtrl* player, float v1, float v2, float v3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.TurnObject(v1, v2, v3); });
}

void sfSetObjectScale(CPlyrCtrl* player, float v1, float v2, float v3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetObjectScale(v1, v2, v3); });
}

void sfGetObjectScale(CPlyrCtrl* player, float* x, float* y, float* z)
{
    Direct(player, [=](CQenPlyr& p) { p.GetObjectScale(x, y, z); });
}

void sfSetObjectSize(CPlyrCtrl* player, float v1, float v2, float v3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetObjectSize(v1, v2, v3); });
}

void sfGetObjectSize(CPlyrCtrl* player, float* x, float* y, float* z)
{
    Direct(player, [=](CQenPlyr& p) { p.GetObjectSize(x, y, z); });
}

void sfSetObjectTexture(CPlyrCtrl* player, const char* text1, const char* text2)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetObjectTexture(text1, text2); });
}

void sfSetObjectColor(CPlyrCtrl* player, const char* text, int32_t n1, int32_t n2, int32_t n3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetObjectColor(text, n1, n2, n3); });
}

void sfPrint(CPlyrCtrl* player)
{
    Direct(player, [](CQenPlyr& p) { p.Print(0); });
}

void sfCapture(CPlyrCtrl* player)
{
    Direct(player, [](CQenPlyr& p) { p.Capture(); });
}

void sfZoomIn(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.ZoomIn(); });
}

void sfZoomOut(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.ZoomOut(); });
}

void sfZoomDefault(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.ZoomDefault(); });
}

void sfSetCameraMode(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetCameraMode(n); });
}

void sfSetCameraHeight(CPlyrCtrl* player, float v)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetCameraHeight(v); });
}

void sfSetTopView(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetTopView(n); });
}

void sfRotateCameraView(CPlyrCtrl* player, float v)
{
    Bracketed(player, [=](CQenPlyr& p) { p.RotateCameraView(v); });
}

void sfGetSceneInfo(CPlyrCtrl* player, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetSceneInfo(out); });
}

void sfSetLightColor(CPlyrCtrl* player, const char* text, int32_t n1, int32_t n2, int32_t n3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetLightColor(text, n1, n2, n3); });
}

void sfSetLightIntensity(CPlyrCtrl* player, const char* text, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetLightIntensity(text, n); });
}

void sfSetAction(CPlyrCtrl* player, const char* text)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetAction(text); });
}

void sfGetAnimationProgress(CPlyrCtrl* player, int32_t n, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.GetAnimationProgress(n); });
}

void sfSetAnimationProgress(CPlyrCtrl* player, int32_t n1, int32_t n2)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetAnimationProgress(n1, n2); });
}

void sfGetGamma(CPlyrCtrl* player, float* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.GetGamma(); });
}

void sfSetGamma(CPlyrCtrl* player, float v)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetGamma(v); });
}

void sfIncGamma(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.IncGamma(); });
}

void sfDecGamma(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.DecGamma(); });
}

void sfConnect(CPlyrCtrl*, const char*, int32_t*) {}

void sfDisconnect(CPlyrCtrl*) {}

void sfReload(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.Reload(text); });
}

void sfGetCameraAnimation(CPlyrCtrl* player, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetCameraAnimation(out); });
}

void sfSetObjectVisibility(CPlyrCtrl* player, const char* text, unsigned char flag)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetObjectVisibility(text, flag); });
}

void sfSetAttributeVisibility(CPlyrCtrl* player, const char* text, unsigned char flag)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetAttributeVisibility(text, flag); });
}

void sfSetObjectAppearance(CPlyrCtrl* player, const char* text, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetObjectAppearance(text, n); });
}

void sfSetAttributeAppearance(CPlyrCtrl* player, const char* text, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetAttributeAppearance(text, n); });
}

void sfPrintWithLogoText(CPlyrCtrl*, const char*, int32_t, int32_t, const char*, int32_t, int32_t, int32_t, int32_t) {}

void sfAddObjectAt(CPlyrCtrl* player, const char* text, float v1, float v2, float v3, float v4, float v5, float v6)
{
    Bracketed(player, [=](CQenPlyr& p) { p.AddObjectAt(text, v1, v2, v3, v4, v5, v6); });
}

void sfAddObjectAhead(CPlyrCtrl* player, const char* text, float v)
{
    Bracketed(player, [=](CQenPlyr& p) { p.AddObjectAhead(text, v); });
}

void sfIsBusy(CPlyrCtrl* player, unsigned char* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.IsBusy() ? 1 : 0; });
}

void sfSetEdgeDraw(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetEdgeDraw(n); });
}

void sfSetEdgeColor(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetEdgeColor(n); });
}

void sfShowLayout(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.ScriptShowLayout(n); });
}

void sfSetObjectPosition(CPlyrCtrl* player, float v1, float v2, float v3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetObjectPosition(v1, v2, v3); });
}

void sfGetObjectPosition(CPlyrCtrl* player, float* x, float* y, float* z)
{
    Direct(player, [=](CQenPlyr& p) { p.GetObjectPosition(x, y, z); });
}

void sfSetObjectRotation(CPlyrCtrl* player, float v1, float v2, float v3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetObjectRotation(v1, v2, v3); });
}

void sfGetObjectRotation(CPlyrCtrl* player, float* x, float* y, float* z)
{
    Direct(player, [=](CQenPlyr& p) { p.GetObjectRotation(x, y, z); });
}

void sfSetCameraPosRevised(CPlyrCtrl* player, float v1, float v2, float v3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetCameraPosRevised(v1, v2, v3); });
}

void sfGetCameraPosRevised(CPlyrCtrl* player, float* x, float* y, float* z)
{
    Direct(player, [=](CQenPlyr& p) { p.GetCameraPosRevised(x, y, z); });
}

void sfGetSceneScale(CPlyrCtrl* player, float* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.GetSceneScale(); });
}

void sfPlayAnimationOfSelected(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.PlayAnimationOfSelected(n); });
}

void sfPlayAnimationOfName(CPlyrCtrl* player, const char* text, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.PlayAnimationOfName(text, n); });
}

void sfSetGuideMode(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetGuideMode(n); });
}

void sfShowGuide(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.ShowGuide(n); });
}

void sfGuideImage(CPlyrCtrl* player, const char* text)
{
    Bracketed(player, [=](CQenPlyr& p) { p.GuideImage(text); });
}

void sfSetObjectAlpha(CPlyrCtrl* player, const char* text, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetObjectAlpha(text, n); });
}

void sfSetAttributeAlpha(CPlyrCtrl* player, const char* text, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetAttributeAlpha(text, n); });
}

void sfHDCapture(CPlyrCtrl* player, int32_t n1, int32_t n2)
{
    Bracketed(player, [=](CQenPlyr& p) { p.HDCapture(n1, n2); });
}

void sfBeginUpdate(CPlyrCtrl* player)
{
    Direct(player, [](CQenPlyr& p) { p.BeginUpdate(); });
}

void sfEndUpdate(CPlyrCtrl* player)
{
    Direct(player, [](CQenPlyr& p) { p.EndUpdate(); });
}

void sfApplyFilter(CPlyrCtrl* player, int32_t n1, int32_t n2, int32_t n3, int32_t n4, int32_t n5)
{
    Bracketed(player, [=](CQenPlyr& p) { p.ApplyFilter(n1, n2, n3, n4, n5); });
}

void sfResetFilter(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.ResetFilter(); });
}

void sfSetGridProperty(CPlyrCtrl* player, float v1, float v2, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetGridProperty(v1, v2, n); });
}

void sfSetGridGeometry(CPlyrCtrl* player, float v1, float v2, float v3, float v4, float v5)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetGridGeometry(v1, v2, v3, v4, v5); });
}

void sfShowGrid(CPlyrCtrl* player, unsigned char flag)
{
    Bracketed(player, [=](CQenPlyr& p) { p.ShowGrid(flag); });
}

void sfGetAttributeTexture(CPlyrCtrl* player, const char* text, char* buffer)
{
    Direct(player, [=](CQenPlyr& p) { p.GetAttributeTexture(text, buffer); });
}

void sfGetAttributeColor(CPlyrCtrl* player, const char* text, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { p.GetAttributeColor(text, value); });
}

void sfGetObjectTexture(CPlyrCtrl* player, const char* text, char* buffer)
{
    Direct(player, [=](CQenPlyr& p) { p.GetObjectTexture(text, buffer); });
}

void sfGetObjectColor(CPlyrCtrl* player, const char* text, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { p.GetObjectColor(text, value); });
}

void sfSetSceneInfo(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.SetSceneInfo(text); });
}

void sfStopAnimationGroup(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.StopAnimationGroup(n); });
}

void sfGetAnimationFrame(CPlyrCtrl* player, int32_t n, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { p.GetAnimationFrame(n, value); });
}

void sfSaveOrvLocal(CPlyrCtrl* player, const char* text, char* buffer)
{
    Direct(player, [=](CQenPlyr& p) { p.SaveOrvLocal(text, buffer); });
}

void sfLoadOrvLocal(CPlyrCtrl* player, char* buffer)
{
    Direct(player, [=](CQenPlyr& p) { p.LoadOrvLocal(buffer); });
}

void sfReloadWithZUP(CPlyrCtrl* player, const char* text1, const char* text2)
{
    Direct(player, [=](CQenPlyr& p) { p.ReloadWithZUP(text1, text2); });
}

void sfMoveCameraRevised(CPlyrCtrl* player, float v1, float v2, float v3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.MoveCameraRevised(v1, v2, v3); });
}

void sfFireAimingEvent(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.OnJoyClicked(0, 0, 0); });
}

void sfGetProjectionAngle(CPlyrCtrl* player, float* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.GetProjectionAngle(); });
}

void sfRemapAttributeTexture(CPlyrCtrl* player, const char* text)
{
    Bracketed(player, [=](CQenPlyr& p) { p.RemapAttributeTexture(text); });
}

void sfRemapObjectTexture(CPlyrCtrl* player, const char* text)
{
    Bracketed(player, [=](CQenPlyr& p) { p.RemapObjectTexture(text); });
}

void sfSetAttributeMaterial(CPlyrCtrl* player, const char* text, int32_t n1, int32_t n2)
{
    Direct(player, [=](CQenPlyr& p) { p.SetAttributeMaterial(text, n1, n2); });
}

void sfSetObjectMaterial(CPlyrCtrl* player, const char* text, int32_t n1, int32_t n2)
{
    Direct(player, [=](CQenPlyr& p) { p.SetObjectMaterial(text, n1, n2); });
}

void sfGetAttributeMaterial(CPlyrCtrl* player, const char* text, int32_t n, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { p.GetAttributeMaterial(text, n, value); });
}

void sfGetObjectMaterial(CPlyrCtrl* player, const char* text, int32_t n, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { p.GetObjectMaterial(text, n, value); });
}

void sfSetAttributeMap(CPlyrCtrl* player, const char* text1, int32_t n, const char* text2)
{
    Direct(player, [=](CQenPlyr& p) { p.SetAttributeMap(text1, n, text2); });
}

void sfSetObjectMap(CPlyrCtrl* player, const char* text1, int32_t n, const char* text2)
{
    Direct(player, [=](CQenPlyr& p) { p.SetObjectMap(text1, n, text2); });
}

void sfGetAttributeMap(CPlyrCtrl* player, const char* text, int32_t n, char* buffer)
{
    Direct(player, [=](CQenPlyr& p) { p.GetAttributeMap(text, n, buffer); });
}

void sfGetObjectMap(CPlyrCtrl* player, const char* text, int32_t n, char* buffer)
{
    Direct(player, [=](CQenPlyr& p) { p.GetObjectMap(text, n, buffer); });
}

void sfSetSelectedObject(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetSelectedObject(n); });
}

void sfGetSelectedObject(CPlyrCtrl* player, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.GetSelectedObject(); });
}

void sfGetObjectCenter(CPlyrCtrl* player, float* x, float* y, float* z)
{
    Direct(player, [=](CQenPlyr& p) { p.GetObjectCenter(x, y, z); });
}

void sfEnableControl(CPlyrCtrl* player, int32_t n)
{
    Direct(player, [=](CQenPlyr& p) { p.ScriptEnableControl(n); });
}

void sfBlinkAttribute(CPlyrCtrl* player, const char* text)
{
    Bracketed(player, [=](CQenPlyr& p) { p.BlinkAttribute(text); });
}

void sfModulateSceneBrightness(CPlyrCtrl* player, float v1, float v2, float v3, float v4, float v5, float v6, float v7)
{
    Direct(player, [=](CQenPlyr& p) { p.ModulateSceneBrightness(v1, v2, v3, v4, v5, v6, v7); });
}

void sfResetSceneBrightness(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.ResetSceneBrightness(); });
}

void sfAddKUBAt(CPlyrCtrl* player, const char* text1, const char* text2, float v1, float v2, float v3, float v4,
                float v5, float v6, float v7, float v8, float v9)
{
    Bracketed(player, [=](CQenPlyr& p) { p.AddKUBAt(text1, text2, v1, v2, v3, v4, v5, v6, v7, v8, v9); });
}

void sfPrintWithForm(CPlyrCtrl*, const char*, int32_t, int32_t, int32_t, int32_t) {}

void sfArgOfOnClick(CPlyrCtrl* player, int32_t n)
{
    Direct(player, [=](CQenPlyr& p) { p.ArgOfOnClick(n); });
}

void sfUpdateMadori(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.UpdateMadori(); });
}

void sfGetMadori(CPlyrCtrl* player, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetMadori(out); });
}

void sfSetMyChunk(CPlyrCtrl* player, const char* text1, const char* text2)
{
    Direct(player, [=](CQenPlyr& p) { p.SetMyChunk(text1, text2); });
}

void sfGetMyChunk(CPlyrCtrl* player, const char* text, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetMyChunk(text, out); });
}

void sfResetMyChunk(CPlyrCtrl* player)
{
    Direct(player, [](CQenPlyr& p) { p.ResetMyChunk(); });
}

void sfGetAnimationProgressF(CPlyrCtrl* player, int32_t n, float* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.GetAnimationProgressF(n); });
}

void sfSetAnimationProgressF(CPlyrCtrl* player, int32_t n, float v)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetAnimationProgressF(n, v); });
}

void sfSetFogParameter(CPlyrCtrl* player, float v, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.FogParameter(v, n); });
}

void sfSetFogMode(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.FogMode(n); });
}

void sfSetMirrorParameter(CPlyrCtrl* player, float v)
{
    Bracketed(player, [=](CQenPlyr& p) { p.MirrorParameter(v); });
}

void sfSetMirrorMode(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.MirrorMode(n); });
}

void sfSetShadowMode(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.ShadowMode(n); });
}

void sfSetStereoParameter(CPlyrCtrl* player, float v1, float v2)
{
    Bracketed(player, [=](CQenPlyr& p) { p.StereoParameter(v1, v2); });
}

void sfSetStereoMode(CPlyrCtrl* player, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.StereoMode(n); });
}

void sfSetFullScreenMode(CPlyrCtrl* player, int32_t n1, int32_t n2, int32_t n3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.ScriptFullScreenMode(n1, n2, n3); });
}

void sfGetSceneBox(CPlyrCtrl* player, float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ)
{
    Direct(player, [=](CQenPlyr& p) { p.ScriptGetSceneBox(minX, minY, minZ, maxX, maxY, maxZ); });
}

void sfSetBkColor(CPlyrCtrl* player, int32_t n1, int32_t n2)
{
    Direct(player, [=](CQenPlyr& p) { p.SetBkColor(n1, n2); });
}

void sfGetBkColor(CPlyrCtrl* player, int32_t n, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { p.GetBkColor(n, value); });
}

void sfSetBkImage(CPlyrCtrl* player, int32_t n, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.SetBkImage(n, text); });
}

void sfGetBkImage(CPlyrCtrl* player, int32_t n, char* buffer)
{
    Direct(player, [=](CQenPlyr& p) { p.GetBkImage(n, buffer); });
}

void sfPrintWithForm2(CPlyrCtrl* player, const char* text, int32_t n1, int32_t n2, int32_t n3, int32_t n4, int32_t n5)
{
    Direct(player, [=](CQenPlyr& p) { p.PrintWithForm(text, n1, n2, n3, n4, n5); });
}

void sfSetProperty(CPlyrCtrl* player, const char* text1, const char* text2)
{
    Direct(player, [=](CQenPlyr& p) { p.SetProperty(text1, text2); });
}

void sfGetProperty(CPlyrCtrl* player, const char* text, char* buffer)
{
    Direct(player, [=](CQenPlyr& p) { p.GetProperty(text, buffer); });
}

void sfPrint2(CPlyrCtrl* player, int32_t n)
{
    Direct(player, [=](CQenPlyr& p) { p.Print(n); });
}

void sfDeleteObjectByName(CPlyrCtrl* player, const char* text, int32_t n)
{
    Bracketed(player, [=](CQenPlyr& p) { p.DeleteObjectByName(text, n); });
}

void sfSetAttributeMap2(CPlyrCtrl* player, const char* text1, int32_t n, const char* text2, const char* text3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetAttributeMap2(text1, n, text2, text3); });
}

void sfSetObjectMap2(CPlyrCtrl* player, const char* text1, int32_t n, const char* text2, const char* text3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetObjectMap2(text1, n, text2, text3); });
}

void sfGetKubNames(CPlyrCtrl* player, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetKubNames(out); });
}

void sfSetKubMaterial(CPlyrCtrl* player, int32_t n1, const char* text, int32_t n2, int32_t n3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetKubMaterial(n1, text, n2, n3); });
}

void sfGetKubMaterial(CPlyrCtrl* player, int32_t n1, const char* text, int32_t n2, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { p.GetKubMaterial(n1, text, n2, value); });
}

void sfSetKubMap(CPlyrCtrl* player, int32_t n1, const char* text1, int32_t n2, const char* text2, const char* text3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetKubMap(n1, text1, n2, text2, text3); });
}

void sfGetKubMap(CPlyrCtrl* player, int32_t n1, const char* text, int32_t n2, char* buffer)
{
    Direct(player, [=](CQenPlyr& p) { p.GetKubMap(n1, text, n2, buffer); });
}

void sfMakeThumbnail(CPlyrCtrl* player, int32_t n1, int32_t n2, int32_t n3, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.MakeThumbnail(n1, n2, n3, text); });
}

void sfGetThumbnail(CPlyrCtrl* player, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetMadori(out); });
}

void sfCreateMadori(CPlyrCtrl* player, const char* text1, const char* text2, const char* text3, const char* text4,
                    float v1, float v2, float v3, float v4, float v5, const char* text5)
{
    Direct(player, [=](CQenPlyr& p) {
        float camera[3] = {v2, v3, v4};
        p.ScriptCreateMadori(text1, text2, text3, text4, v1, camera, v5, text5);
    });
}

void sfSetChildObjectScale(CPlyrCtrl* player, int32_t n, float v1, float v2, float v3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.SetChildObjectScale(n, v1, v2, v3); });
}

void sfGetChildObjectScale(CPlyrCtrl* player, int32_t n, float* x, float* y, float* z)
{
    Direct(player, [=](CQenPlyr& p) { p.GetChildObjectScale(n, x, y, z); });
}

void sfHTML5Test(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.HTML5Test(text); });
}

void sfResetAnimationOfSelected(CPlyrCtrl* player)
{
    Bracketed(player, [](CQenPlyr& p) { p.ResetAnimationOfSelected(); });
}

void sfCopySelectedObject(CPlyrCtrl* player, float v1, float v2, float v3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.CopySelectedObject(v1, v2, v3); });
}

void sfMergeToRoom(CPlyrCtrl* player, const char* text1, const char* text2)
{
    Bracketed(player, [=](CQenPlyr& p) { p.MergeToRoom(text1, text2); });
}

void sfParseCPXML(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.ParseCPXML(text); });
}

void sfNotifyMouseWheel(CPlyrCtrl* player, int32_t n1, int32_t n2, int32_t n3, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { *value = p.NotifyMouseWheel(n1, n2, n3); });
}

void sfSelectAttribute(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.SelectAttribute(text); });
}

void sfGetSelAttr(CPlyrCtrl* player, char* buffer)
{
    Direct(player, [=](CQenPlyr& p) { p.GetSelAttr(buffer); });
}

void sfSetSelAttr(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.SetSelAttr(text); });
}

void sfGetWallExtent(CPlyrCtrl* player, char* buffer)
{
    Direct(player, [=](CQenPlyr& p) { p.GetWallExtent(buffer); });
}

void sfSetFurnInfo(CPlyrCtrl* player, const char* text1, const char* text2)
{
    Direct(player, [=](CQenPlyr& p) { p.SetFurnInfo(text1, text2); });
}

void sfGetVersion(CPlyrCtrl* player, char* buffer)
{
    Direct(player, [=](CQenPlyr& p) { p.GetVersion(buffer); });
}

void sfPreSetMetaData(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.PreSetMetaData(text); });
}

void sfSetMetaData(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.ScriptSetMetaData(text); });
}

void sfGetMetaData(CPlyrCtrl* player, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetMetaData(out); });
}

void sfAddHeader(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.AddHeader(text); });
}

void sfMessageBox(CPlyrCtrl* player, const char* text1, const char* text2, int32_t n, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { p.MessageBox(text1, text2, n, value); });
}

void sfSetBackDrop(CPlyrCtrl* player, const char* text, float v1, float v2, float v3, float v4, float v5)
{
    Direct(player, [=](CQenPlyr& p) { p.ScriptSetBackDrop(text, v1, v2, v3, v4, v5); });
}

void sfGetObjectNoFromMetaData(CPlyrCtrl* player, const char* text, int32_t* value)
{
    Direct(player, [=](CQenPlyr& p) { p.GetObjectNoFromMetaData(text, value); });
}

void sfDeleteObjectByNo(CPlyrCtrl* player, int32_t n)
{
    Direct(player, [=](CQenPlyr& p) { p.DeleteObjectByNo(n); });
}

void sfExchangeMetaData(CPlyrCtrl* player, const char* text1, const char* text2)
{
    Direct(player, [=](CQenPlyr& p) { p.ExchangeMetaData(text1, text2); });
}

void sfGetOrvInfo(CPlyrCtrl* player, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetOrvInfo(out); });
}

void sfSetAttributeMetaData(CPlyrCtrl* player, int32_t n, const char* text1, const char* text2)
{
    Direct(player, [=](CQenPlyr& p) { p.SetAttributeMetaData(n, text1, text2); });
}

void sfGetAttributeMetaData(CPlyrCtrl* player, int32_t n, const char* text, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetAttributeMetaData(n, text, out); });
}

void sfGetOrvInfo2(CPlyrCtrl* player, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetOrvInfo2(out); });
}

void sfGetArea(CPlyrCtrl* player, const char* text, int32_t n, float* value)
{
    *value = 0;
    Direct(player, [=](CQenPlyr& p) { *value = p.GetArea(text, n); });
}

void sfMapJSON(CPlyrCtrl* player, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.MapJSON(out); });
}

void sfUnmapJSON(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.ScriptUnmapJSON(text); });
}

void sfSetWallParameter(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.ScriptSetWallParameter(text); });
}

void sfGetWallParameter(CPlyrCtrl* player, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetWallParameter(out); });
}

void sfAttachKUBToWall(CPlyrCtrl* player, const char* text1, const char* text2, float v1, float v2, float v3)
{
    Direct(player, [=](CQenPlyr& p) { p.AttachKUBToWall(text1, text2, v1, v2, v3); });
}

void sfGetObjectParameter(CPlyrCtrl* player, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetObjectParameter(out); });
}

void sfAddObjectWithParameter(CPlyrCtrl* player, const char* text1, const char* text2)
{
    Direct(player, [=](CQenPlyr& p) { p.AddObjectWithParameter(text1, text2); });
}

void sfResetParentWindowRgn(CPlyrCtrl* player)
{
    Direct(player, [](CQenPlyr& p) { p.ResetParentWindowRgn(); });
}

void sfGetAttributeList(CPlyrCtrl* player, int32_t n, const char* text, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetAttributeList(n, text, out); });
}

void sfGetGroupList(CPlyrCtrl* player, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetGroupList(out); });
}

void sfSetMetaDataByNo(CPlyrCtrl* player, int32_t n, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.SetMetaDataByNo(n, text); });
}

void sfGetMetaDataByNo(CPlyrCtrl* player, int32_t n, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetMetaDataByNo(n, out); });
}

void sfSetGrpData(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.SetGrpData(text); });
}

void sfGetGrpData(CPlyrCtrl* player, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetGrpData(out); });
}

void sfSetSequence(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.ScriptSetSequence(text); });
}

void sfGetSequence(CPlyrCtrl* player, int32_t n, const char* text, char** out)
{
    Direct(player, [=](CQenPlyr& p) { p.GetSequence(n, text, out); });
}

void sfMoveObject(CPlyrCtrl* player, float v1, float v2, float v3)
{
    Bracketed(player, [=](CQenPlyr& p) { p.MoveObject(v1, v2, v3); });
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

void sfApplyVariation(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.ApplyVariation(text); });
}

void sfSetInitCamParam(CPlyrCtrl* player, float v1, float v2, float v3)
{
    Direct(player, [=](CQenPlyr& p) { p.ScriptSetInitCamParam(v1, v2, v3); });
}

void sfSetChildObjectRotation(CPlyrCtrl* player, int32_t n, float v1, float v2, float v3)
{
    Direct(player, [=](CQenPlyr& p) { p.SetChildObjectRotation(n, v1, v2, v3); });
}

void sfGetChildObjectRotation(CPlyrCtrl* player, int32_t n, float* x, float* y, float* z)
{
    Direct(player, [=](CQenPlyr& p) { p.GetChildObjectRotation(n, x, y, z); });
}

void sfShowOverviewAxis(CPlyrCtrl* player, int32_t n)
{
    Direct(player, [=](CQenPlyr& p) { p.ShowOverviewAxis(n); });
}

void sfUpdateFilePath(CPlyrCtrl* player, const char* text)
{
    Direct(player, [=](CQenPlyr& p) { p.UpdateFilePath(text); });
}

} // extern "C"
