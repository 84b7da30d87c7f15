// The 33 script events: each calls the page function named by its handler key through a "javascript:" URL that
// the browser runs in the page. An event whose handler name is empty is dropped. Text arguments come out as safe
// string literals (ScriptText.h), so names from scene files and documents always reach the page as exactly one
// string and never as script; URLs are as long as their arguments need, so no event is cut.
//
// Sections: the event table | sending | the events

#include "QenPlyr.h"

#include <string>

#include "KubAssert.h"
#include "ScriptText.h"
#include "UrlSink.h"

// ---- The event table ----

const char* EventHandlerKey(int event)
{
    static const char* const keys[] = {
#define KUB_EVENT_KEY(name, key) key,
        KUB_SCRIPT_EVENTS(KUB_EVENT_KEY)
#undef KUB_EVENT_KEY
    };
    return event >= 0 && event < kEventCount ? keys[event] : nullptr;
}

// ---- Sending ----

void CQenPlyr::OpenUrl(const char* url, const char* target)
{
    if (urlSink && url) urlSink->GetURL(host.instance, url, target);
}

bool CQenPlyr::SendEvent(PlayerEvent event, const ScriptArgs& args)
{
    KUB_ASSERT(event >= 0 && event < kEventCount);
    const char* handler = host.handlerNames[event];
    if (handler[0] == '\0') return false;
    const std::string url = std::string("javascript:") + handler + "(" + args.List() + ")";
    OpenUrl(url.c_str(), nullptr);
    return true;
}

// ---- The events ----

void CQenPlyr::Fire_OnCameraMove(float x, float y, float z, float rx, float ry, float rz)
{
    SendEvent(evCameraMove, ScriptArgs().Float(x).Float(y).Float(z).Float(rx).Float(ry).Float(rz));
}

void CQenPlyr::Fire_OnLoad()
{
    SendEvent(evLoad, ScriptArgs());
}

void CQenPlyr::Fire_OnClick(const char* name)
{
    if (host.handlerNames[evClick][0] == '\0') return;
    std::string argument = name ? name : "";
    if (host.argofonclick == 1) {
        // The file index travels inside the one string argument: "door#2".
        argument += '#';
        argument += FormatInt(edit.pick.object ? edit.pick.object->fileIndex : -1);
    }
    SendEvent(evClick, ScriptArgs().Text(argument.c_str(), '"'));
}

void CQenPlyr::Fire_OnKeyDown(int key, int flags)
{
    SendEvent(evKeyDown, ScriptArgs().Int(key).Int(flags));
}

void CQenPlyr::Fire_OnKeyUp(int key, int flags)
{
    SendEvent(evKeyUp, ScriptArgs().Int(key).Int(flags));
}

void CQenPlyr::Fire_OnLink(const char* url, const char* target)
{
    OpenUrl(url, target);
}

void CQenPlyr::Fire_OnAnimationGroupEnd(int group)
{
    SendEvent(evAnimationGroupEnd, ScriptArgs().Int(group));
}

void CQenPlyr::Fire_OnDisconnect()
{
    SendEvent(evDisconnect, ScriptArgs());
}

void CQenPlyr::Fire_OnMouseDown(int flags, int x, int y)
{
    SendEvent(evMouseDown, ScriptArgs().Int(flags).Int(x).Int(y));
}

void CQenPlyr::Fire_OnMouseWheel(int flags, int delta, int x, int y)
{
    SendEvent(evMouseWheel, ScriptArgs().Int(flags).Int(delta).Int(x).Int(y));
}

void CQenPlyr::Fire_OnGamepadButton(int button)
{
    SendEvent(evGamepadButton, ScriptArgs().Int(button));
}

void CQenPlyr::Fire_OnGamepadPOV(int direction)
{
    SendEvent(evGamepadPOV, ScriptArgs().Int(direction));
}

void CQenPlyr::Fire_OnGamepadButtonUp(int button)
{
    SendEvent(evGamepadButtonUp, ScriptArgs().Int(button));
}

void CQenPlyr::Fire_OnGamepadPOVUp(int direction)
{
    SendEvent(evGamepadPOVUp, ScriptArgs().Int(direction));
}

void CQenPlyr::Fire_OnMadoriUpdate(const char*)
{
    // The page fetches the renewed floor-plan image itself: its handler is called with no argument.
    SendEvent(evMadoriUpdate, ScriptArgs());
}

void CQenPlyr::Fire_OnDisplayChanged(int mode, int width, int height)
{
    SendEvent(evDisplayChanged, ScriptArgs().Int(mode).Int(width).Int(height));
}

void CQenPlyr::Fire_OnThumbnailMade()
{
    SendEvent(evThumbnailMade, ScriptArgs());
}

void CQenPlyr::Fire_OnMadoriCreated()
{
    SendEvent(evMadoriCreated, ScriptArgs());
}

void CQenPlyr::Fire_OnReqTransModeChange(int n, const char* text)
{
    SendEvent(evReqTransModeChange, ScriptArgs().Int(n).Text(text, '\''));
}

void CQenPlyr::Fire_OnOperationDone(int n)
{
    SendEvent(evOperationDone, ScriptArgs().Int(n));
}

void CQenPlyr::Fire_OnEventButtonClicked(int n)
{
    SendEvent(evEventButtonClicked, ScriptArgs().Int(n));
}

void CQenPlyr::Fire_OnViewModeChanged(int mode)
{
    SendEvent(evViewModeChanged, ScriptArgs().Int(mode));
}

void CQenPlyr::Fire_OnInitialized()
{
    SendEvent(evInitialized, ScriptArgs());
}

void CQenPlyr::Fire_OnDeselect()
{
    SendEvent(evDeselect, ScriptArgs());
}

void CQenPlyr::Fire_OnOrvVersionError(float version)
{
    SendEvent(evOrvVersionError, ScriptArgs().Float(version));
}

void CQenPlyr::Fire_OnRebuildWall(int n, const char* text)
{
    SendEvent(evRebuildWall, ScriptArgs().Int(n).Text(text, '\''));
}

void CQenPlyr::Fire_OnErrorLoadingData(int code)
{
    SendEvent(evErrorLoadingData, ScriptArgs().Int(code));
}

void CQenPlyr::Fire_OnPrintButtonClicked(bool& handled)
{
    // Without a handler the flag stays as the caller set it, and the caller prints by itself.
    if (SendEvent(evPrintButtonClicked, ScriptArgs())) handled = true;
}

void CQenPlyr::Fire_OnGroupingModeEnd()
{
    SendEvent(evGroupingModeEnd, ScriptArgs());
}

void CQenPlyr::Fire_OnOPInURMode()
{
    SendEvent(evOPInURMode, ScriptArgs());
}

void CQenPlyr::Fire_OnMadoriConverted(int code)
{
    SendEvent(evMadoriConverted, ScriptArgs().Int(code));
}

void CQenPlyr::Fire_OnCaptureButtonClicked(bool& handled)
{
    if (SendEvent(evCaptureButtonClicked, ScriptArgs())) handled = true;
}

void CQenPlyr::Fire_OnTransform(const char* text)
{
    SendEvent(evTransform, ScriptArgs().Text(text, '\''));
}
