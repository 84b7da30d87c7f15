// The 33 script events. Not yet built: sending each event to the page as a "javascript:" URL comes with the
// embed parameters and script events; until then every event is dropped, as for a page that named no handler.

#include "QenPlyr.h"

void CQenPlyr::Fire_OnCameraMove(float, float, float, float, float, float) {}
void CQenPlyr::Fire_OnLoad() {}
void CQenPlyr::Fire_OnClick(const char*) {}
void CQenPlyr::Fire_OnKeyDown(int, int) {}
void CQenPlyr::Fire_OnKeyUp(int, int) {}
void CQenPlyr::Fire_OnLink(const char*, const char*) {}
void CQenPlyr::Fire_OnAnimationGroupEnd(int) {}
void CQenPlyr::Fire_OnDisconnect() {}
void CQenPlyr::Fire_OnMouseDown(int, int, int) {}
void CQenPlyr::Fire_OnMouseWheel(int, int, int, int) {}
void CQenPlyr::Fire_OnGamepadButton(int) {}
void CQenPlyr::Fire_OnGamepadPOV(int) {}
void CQenPlyr::Fire_OnGamepadButtonUp(int) {}
void CQenPlyr::Fire_OnGamepadPOVUp(int) {}
void CQenPlyr::Fire_OnMadoriUpdate(const char*) {}
void CQenPlyr::Fire_OnDisplayChanged(int, int, int) {}
void CQenPlyr::Fire_OnThumbnailMade() {}
void CQenPlyr::Fire_OnMadoriCreated() {}
void CQenPlyr::Fire_OnReqTransModeChange(int, const char*) {}
void CQenPlyr::Fire_OnOperationDone(int) {}
void CQenPlyr::Fire_OnEventButtonClicked(int) {}
void CQenPlyr::Fire_OnViewModeChanged(int) {}
void CQenPlyr::Fire_OnInitialized() {}
void CQenPlyr::Fire_OnDeselect() {}
void CQenPlyr::Fire_OnOrvVersionError(float) {}
void CQenPlyr::Fire_OnRebuildWall(int, const char*) {}
void CQenPlyr::Fire_OnErrorLoadingData(int) {}
void CQenPlyr::Fire_OnPrintButtonClicked(bool&) {} // no handler: the flag stays as the caller set it
void CQenPlyr::Fire_OnGroupingModeEnd() {}
void CQenPlyr::Fire_OnOPInURMode() {}
void CQenPlyr::Fire_OnMadoriConverted(int) {}
void CQenPlyr::Fire_OnCaptureButtonClicked(bool&) {}
void CQenPlyr::Fire_OnTransform(const char*) {}
