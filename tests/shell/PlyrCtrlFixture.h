// A platform player on a virtual clock, a layer of its own and a preferences folder of its own: the fixture of the
// shell's player tests. The player records the page events it sends.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Clock.h"
#include "CocoaBridge.h"
#include "Cursor.h"
#include "Layer.h"
#include "PlyrCtrl.h"
#include "Screen.h"
#include "Tips.h"

// Stands in for the page by turning each fired event into one text line in `events`, so tests
// compare whole sequences of strings; for example, key 5 with flags 0 records "keydown 5 0". Any
// event without an override here is not recorded.
class RecordingPlyrCtrl : public CPlyrCtrl
{
public:
    RecordingPlyrCtrl() : CPlyrCtrl(0, 0) {}
    void Fire_OnMouseDown(int flags, int x, int y) override
    {
        events.push_back("down " + std::to_string(flags) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    // Only the delta is kept; the other three arguments are dropped, so two wheel turns of the
    // same delta at different points record the same line.
    void Fire_OnMouseWheel(int, int delta, int, int) override { events.push_back("wheel " + std::to_string(delta)); }
    void Fire_OnKeyDown(int key, int flags) override
    {
        events.push_back("keydown " + std::to_string(key) + " " + std::to_string(flags));
    }
    void Fire_OnKeyUp(int key, int flags) override
    {
        events.push_back("keyup " + std::to_string(key) + " " + std::to_string(flags));
    }
    void Fire_OnInitialized() override { events.push_back("initialized"); }
    void Fire_OnDisplayChanged(int mode, int width, int height) override
    {
        events.push_back("display " + std::to_string(mode) + " " + std::to_string(width) + " " +
                         std::to_string(height));
    }
    // Lines in firing order since construction; nothing clears them, so a test sees every event
    // since the player was made, including "initialized" and the display changes.
    std::vector<std::string> events;
};

// A bundle whose only localization holds the given string table, in use while the object lives.
class StringTable
{
public:
    // Builds folder/resources/en.lproj/Localizable.strings from `lines` and points
    // KUB_RESOURCES_DIR at the resources folder, replacing any earlier value. The results of mkdir
    // are not checked, so a folder that already exists is reused.
    StringTable(const std::string& folder, const std::string& lines) : resources(folder + "/resources")
    {
        mkdir(resources.c_str(), 0755);
        mkdir((resources + "/en.lproj").c_str(), 0755);
        std::ofstream(Table()) << lines;
        setenv("KUB_RESOURCES_DIR", resources.c_str(), 1);
    }
    // The variable goes first; then the file and the two folders are removed innermost first,
    // because rmdir removes only empty folders.
    ~StringTable()
    {
        unsetenv("KUB_RESOURCES_DIR");
        std::remove(Table().c_str());
        rmdir((resources + "/en.lproj").c_str());
        rmdir(resources.c_str());
    }
    // A copy's destructor would unset the variable and delete the table while the original still
    // counts on it.
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

private:
    std::string Table() const { return resources + "/en.lproj/Localizable.strings"; }
    std::string resources;
};

class PlyrCtrlFixture : public ::testing::Test
{
protected:
    // The virtual clock is installed before any player exists, so the timer a player starts is
    // registered on it. mkdtemp fills in the XXXXXX in place, so the name must be a writable
    // array. Pointing XDG_CONFIG_HOME at the new folder keeps each test's preferences file apart.
    // The screen, buttons, modifiers and pointer are reset so that no state carries over from an
    // earlier test.
    void SetUp() override
    {
        SetCurrentRunLoopClock(&clock);
        char folder[] = "/tmp/kubprefsXXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        configFolder = folder;
        setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
        Screen::Main().Reset();
        SetPointerButtons(0);
        SetModifierFlags(0);
        SetPointerPosition(0, 0);
    }
    // Players are destroyed before their layers are released and before the clock is removed,
    // because destruction stops the timer and writes the preferences file. Only the preferences
    // file is removed before the folder is.
    void TearDown() override
    {
        player.reset();
        second.reset();
        CocReleaseLayer(record.window);
        CocReleaseLayer(secondRecord.window);
        SetCurrentRunLoopClock(nullptr);
        Screen::Main().Reset();
        std::remove(PrefsPath().c_str());
        rmdir(configFolder.c_str());
    }

    std::string PrefsPath() const { return configFolder + "/com.kub.player.prefs"; }
    void WritePrefs(const std::string& text) const { std::ofstream(PrefsPath()) << text; }
    // Returns the whole file as text; when the file does not exist, the stream fails to open and
    // the result is "".
    std::string ReadPrefs() const
    {
        std::ifstream in(PrefsPath());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The module's order on the first usable window: a layer, the window, InitCtrl, Initialize, the size.
    void StartPlayer(uint32_t width = 400, uint32_t height = 300) { Start(player, record, width, height); }
    // A second host.instance in the same process, on a layer of its own.
    void StartSecondPlayer(uint32_t width = 400, uint32_t height = 300) { Start(second, secondRecord, width, height); }

    // Ticks: the clock moves by n periods of 33 ms.
    void Tick(int n = 1) { clock.Advance(uint64_t(n) * 33000); }

    // Dereferences without a check, so it is usable only after StartPlayer has given `record` a
    // layer.
    LayerTree& Layer() { return *FindLayerTree(record.window); }

    // Time moves only through Tick or clock.Advance, so a player's timer fires only when a test
    // moves the clock.
    VirtualRunLoopClock clock;
    std::string configFolder;
    PluginWindow record;
    PluginWindow secondRecord;
    std::unique_ptr<RecordingPlyrCtrl> player;
    std::unique_ptr<RecordingPlyrCtrl> second;

private:
    // Replaces whatever `p` and `rec` held and gives the window a new layer. The clip rectangle is
    // set to cover the whole element; width and height are cast to uint16_t there. An ASSERT
    // failure here returns only from Start, not from the calling test.
    static void Start(std::unique_ptr<RecordingPlyrCtrl>& p, PluginWindow& rec, uint32_t width, uint32_t height)
    {
        p = std::make_unique<RecordingPlyrCtrl>();
        rec = PluginWindow{};
        rec.window = CocCreateLayer();
        rec.legacyModel = 0;
        NPWindow browser{};
        browser.window = nullptr;
        browser.width = width;
        browser.height = height;
        browser.clipRect = NPRect{0, 0, uint16_t(height), uint16_t(width)};
        ASSERT_TRUE(p->UpdateWindow(&rec, &browser));
        p->InitCtrl(&rec);
        p->Initialize(&rec, true);
        p->UpdateSizeDependentResource(&rec);
        // Checked only after all four steps, because the renderer may start at any of them.
        ASSERT_TRUE(p->host.initialized) << "the offscreen renderer did not start";
    }
};
