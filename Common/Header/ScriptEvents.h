// The 33 script events, written once: their order (the order of the handler-name slots and of the player's
// Fire_On... operations) and the embed key that names each event's page function. The player's event index
// enum, the handler keys of SetProperty and the event tests are all generated from this list.
#pragma once

// X(name, key): the event Fire_On<name> and its handler key; Link has no key (it opens a page, not a script).
#define KUB_SCRIPT_EVENTS(X)                                                                                           \
    X(CameraMove, "oncameramove")                                                                                      \
    X(Load, "onload")                                                                                                  \
    X(Click, "onclick")                                                                                                \
    X(KeyDown, "onkeydown")                                                                                            \
    X(KeyUp, "onkeyup")                                                                                                \
    X(Link, nullptr)                                                                                                   \
    X(AnimationGroupEnd, "onanimationgroupend")                                                                        \
    X(Disconnect, "ondisconnect")                                                                                      \
    X(MouseDown, "onmousedown")                                                                                        \
    X(MouseWheel, "onmousewheel")                                                                                      \
    X(GamepadButton, "ongamepadbutton")                                                                                \
    X(GamepadPOV, "ongamepadpov")                                                                                      \
    X(GamepadButtonUp, "ongamepadbuttonup")                                                                            \
    X(GamepadPOVUp, "ongamepadpovup")                                                                                  \
    X(MadoriUpdate, "onmadoriupdate")                                                                                  \
    X(DisplayChanged, "ondisplaychanged")                                                                              \
    X(ThumbnailMade, "onthumbnailmade")                                                                                \
    X(MadoriCreated, "onmadoricreated")                                                                                \
    X(ReqTransModeChange, "onreqtransmodechange")                                                                      \
    X(OperationDone, "onoperationdone")                                                                                \
    X(EventButtonClicked, "oneventbuttonclicked")                                                                      \
    X(ViewModeChanged, "onviewmodechanged")                                                                            \
    X(Initialized, "oninitialized")                                                                                    \
    X(Deselect, "ondeselect")                                                                                          \
    X(OrvVersionError, "onorvversionerror")                                                                            \
    X(RebuildWall, "onrebuildwall")                                                                                    \
    X(ErrorLoadingData, "onerrorloadingdata")                                                                          \
    X(PrintButtonClicked, "onprintbuttonclicked")                                                                      \
    X(GroupingModeEnd, "ongroupingmodeend")                                                                            \
    X(OPInURMode, "onopinurmode")                                                                                      \
    X(MadoriConverted, "onmadoriconverted")                                                                            \
    X(CaptureButtonClicked, "oncapturebuttonclicked")                                                                  \
    X(Transform, "ontransform")

// Index of each event's handler name in the player's handlerNames, in the order of the event operations.
enum PlayerEvent : int {
#define KUB_EVENT_ENUM(name, key) ev##name,
    KUB_SCRIPT_EVENTS(KUB_EVENT_ENUM)
#undef KUB_EVENT_ENUM
        kPlayerEventCount
};

// The handler key of an event ("onload"), or null for Link and for an index out of range.
const char* EventHandlerKey(int event);
