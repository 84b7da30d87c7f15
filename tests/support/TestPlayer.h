// A player for tests: its platform operations and its events are recorded as "name(arg,...)" in order, and the
// dialogs answer what the test sets. The events are recorded before the player's own event code runs. The player
// is its own URL sink: the URLs it asks the browser to open are kept in opened.
#pragma once

#include <string>
#include <vector>

#include "CallRecorder.h"
#include "QenPlyr.h"
#include "UrlSink.h"

class TestPlayer : public CQenPlyr, public IUrlSink, public CallRecorder
{
public:
    TestPlayer() { SetUrlSink(this); }

    // ---- URL requests ----
    struct OpenedUrl {
        void* instance;
        std::string url;
        std::string target; // "null" for no target window
    };
    void GetURL(void* browserInstance, const char* url, const char* target) override
    {
        opened.push_back({browserInstance, url ? url : "null", target ? target : "null"});
    }
    // The URLs opened so far, in order.
    std::vector<std::string> Urls() const
    {
        std::vector<std::string> urls;
        for (const OpenedUrl& o : opened)
            urls.push_back(o.url);
        return urls;
    }

    // ---- Platform operations ----
    void SetCursorImage(int index) override { Record("SetCursorImage", index); }
    void SetCapture() override { Record("SetCapture"); }
    void ReleaseCapture() override { Record("ReleaseCapture"); }
    void ForceFeedBack() override { Record("ForceFeedBack"); }
    void EnableControl(int enable) override { Record("EnableControl", enable); }
    void Configure() override { Record("Configure"); }
    int Alert(int messageId) override
    {
        Record("Alert", messageId);
        return dialogAnswer;
    }
    int Alert(const char* title, const char* text) override
    {
        Record("Alert", title, text);
        return dialogAnswer;
    }
    int Confirm(int messageId) override
    {
        Record("Confirm", messageId);
        return dialogAnswer;
    }
    int Confirm(const char* title, const char* text) override
    {
        Record("Confirm", title, text);
        return dialogAnswer;
    }
    void* ShowTip(tagRECT rect, std::string text) override
    {
        Record("ShowTip", rect.left, rect.top, rect.right, rect.bottom, text);
        return &tipToken;
    }
    void HideTip(void* tip) override { Record("HideTip", tip == &tipToken ? "tip" : tip ? "other" : "null"); }
    std::string CameraGetTip(int part) override
    {
        Record("CameraGetTip", part);
        return "camera tip";
    }
    std::string ControllerGetTip(int part) override
    {
        Record("ControllerGetTip", part);
        return "controller tip";
    }
    void FullScreenMode(int on, int width, int height) override
    {
        Record("FullScreenMode", on, width, height);
        host.fullScreen = on;
    }

    // ---- Events ----
    void Fire_OnCameraMove(float x, float y, float z, float rx, float ry, float rz) override
    {
        Record("Fire_OnCameraMove", x, y, z, rx, ry, rz);
        CQenPlyr::Fire_OnCameraMove(x, y, z, rx, ry, rz);
    }
    void Fire_OnLoad() override { Record("Fire_OnLoad"), CQenPlyr::Fire_OnLoad(); }
    void Fire_OnClick(const char* name) override { Record("Fire_OnClick", name), CQenPlyr::Fire_OnClick(name); }
    void Fire_OnKeyDown(int key, int flags) override
    {
        Record("Fire_OnKeyDown", key, flags), CQenPlyr::Fire_OnKeyDown(key, flags);
    }
    void Fire_OnKeyUp(int key, int flags) override
    {
        Record("Fire_OnKeyUp", key, flags), CQenPlyr::Fire_OnKeyUp(key, flags);
    }
    void Fire_OnLink(const char* url, const char* target) override
    {
        Record("Fire_OnLink", url, target), CQenPlyr::Fire_OnLink(url, target);
    }
    void Fire_OnAnimationGroupEnd(int group) override
    {
        Record("Fire_OnAnimationGroupEnd", group), CQenPlyr::Fire_OnAnimationGroupEnd(group);
    }
    void Fire_OnDisconnect() override { Record("Fire_OnDisconnect"), CQenPlyr::Fire_OnDisconnect(); }
    void Fire_OnMouseDown(int flags, int x, int y) override
    {
        Record("Fire_OnMouseDown", flags, x, y), CQenPlyr::Fire_OnMouseDown(flags, x, y);
    }
    void Fire_OnMouseWheel(int flags, int delta, int x, int y) override
    {
        Record("Fire_OnMouseWheel", flags, delta, x, y), CQenPlyr::Fire_OnMouseWheel(flags, delta, x, y);
    }
    void Fire_OnGamepadButton(int button) override
    {
        Record("Fire_OnGamepadButton", button), CQenPlyr::Fire_OnGamepadButton(button);
    }
    void Fire_OnGamepadPOV(int direction) override
    {
        Record("Fire_OnGamepadPOV", direction), CQenPlyr::Fire_OnGamepadPOV(direction);
    }
    void Fire_OnGamepadButtonUp(int button) override
    {
        Record("Fire_OnGamepadButtonUp", button), CQenPlyr::Fire_OnGamepadButtonUp(button);
    }
    void Fire_OnGamepadPOVUp(int direction) override
    {
        Record("Fire_OnGamepadPOVUp", direction), CQenPlyr::Fire_OnGamepadPOVUp(direction);
    }
    void Fire_OnMadoriUpdate(const char* text) override
    {
        Record("Fire_OnMadoriUpdate", text), CQenPlyr::Fire_OnMadoriUpdate(text);
    }
    void Fire_OnDisplayChanged(int mode, int width, int height) override
    {
        Record("Fire_OnDisplayChanged", mode, width, height), CQenPlyr::Fire_OnDisplayChanged(mode, width, height);
    }
    void Fire_OnThumbnailMade() override { Record("Fire_OnThumbnailMade"), CQenPlyr::Fire_OnThumbnailMade(); }
    void Fire_OnMadoriCreated() override { Record("Fire_OnMadoriCreated"), CQenPlyr::Fire_OnMadoriCreated(); }
    void Fire_OnReqTransModeChange(int n, const char* text) override
    {
        Record("Fire_OnReqTransModeChange", n, text), CQenPlyr::Fire_OnReqTransModeChange(n, text);
    }
    void Fire_OnOperationDone(int n) override { Record("Fire_OnOperationDone", n), CQenPlyr::Fire_OnOperationDone(n); }
    void Fire_OnEventButtonClicked(int n) override
    {
        Record("Fire_OnEventButtonClicked", n), CQenPlyr::Fire_OnEventButtonClicked(n);
    }
    void Fire_OnViewModeChanged(int mode) override
    {
        Record("Fire_OnViewModeChanged", mode), CQenPlyr::Fire_OnViewModeChanged(mode);
    }
    void Fire_OnInitialized() override { Record("Fire_OnInitialized"), CQenPlyr::Fire_OnInitialized(); }
    void Fire_OnDeselect() override { Record("Fire_OnDeselect"), CQenPlyr::Fire_OnDeselect(); }
    void Fire_OnOrvVersionError(float version) override
    {
        Record("Fire_OnOrvVersionError", version), CQenPlyr::Fire_OnOrvVersionError(version);
    }
    void Fire_OnRebuildWall(int n, const char* text) override
    {
        Record("Fire_OnRebuildWall", n, text), CQenPlyr::Fire_OnRebuildWall(n, text);
    }
    void Fire_OnErrorLoadingData(int code) override
    {
        Record("Fire_OnErrorLoadingData", code), CQenPlyr::Fire_OnErrorLoadingData(code);
    }
    void Fire_OnPrintButtonClicked(bool& handled) override
    {
        Record("Fire_OnPrintButtonClicked"), CQenPlyr::Fire_OnPrintButtonClicked(handled);
    }
    void Fire_OnGroupingModeEnd() override { Record("Fire_OnGroupingModeEnd"), CQenPlyr::Fire_OnGroupingModeEnd(); }
    void Fire_OnOPInURMode() override { Record("Fire_OnOPInURMode"), CQenPlyr::Fire_OnOPInURMode(); }
    void Fire_OnMadoriConverted(int code) override
    {
        Record("Fire_OnMadoriConverted", code), CQenPlyr::Fire_OnMadoriConverted(code);
    }
    void Fire_OnCaptureButtonClicked(bool& handled) override
    {
        Record("Fire_OnCaptureButtonClicked"), CQenPlyr::Fire_OnCaptureButtonClicked(handled);
    }
    void Fire_OnTransform(const char* text) override
    {
        Record("Fire_OnTransform", text), CQenPlyr::Fire_OnTransform(text);
    }

    std::vector<OpenedUrl> opened;
    int dialogAnswer = 1; // what Alert and Confirm answer
    int tipToken = 0;     // ShowTip hands out its address
};
