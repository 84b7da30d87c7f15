// Writes one of the page authors' references that the player's tables give: events, settings or load-errors.

#include <cstdio>
#include <fstream>
#include <string>

#include "PageReference.h"

namespace
{

// A player with nothing behind it: only made to read its settings' defaults back.
class QuietPlayer : public CQenPlyr
{
public:
    void SetCursorImage(int) override {}
    void SetCapture() override {}
    void ReleaseCapture() override {}
    void EnableControl(int) override {}
    void Configure() override {}
    int Alert(int) override { return 0; }
    int Alert(const char*, const char*) override { return 0; }
    int Confirm(int) override { return 0; }
    int Confirm(const char*, const char*) override { return 0; }
    void* ShowTip(tagRECT, std::string) override { return nullptr; }
    void HideTip(void*) override {}
    std::string CameraGetTip(int) override { return std::string(); }
    std::string ControllerGetTip(int) override { return std::string(); }
    void FullScreenMode(int, int, int) override {}
};

} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc == 3 ? argv[1] : "";
    std::string text;
    if (what == "events") {
        text = kub_page_reference::EventReferenceMarkdown();
    } else if (what == "settings") {
        const QuietPlayer fresh;
        text = kub_page_reference::SettingsReferenceMarkdown(fresh);
    } else if (what == "load-errors") {
        text = kub_page_reference::LoadErrorReferenceMarkdown();
    } else {
        std::fprintf(stderr, "usage: %s events|settings|load-errors OUTPUT.md\n", argv[0]);
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "kub_refgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
