// A test player that also records the frames asked for, as "DrawHwnd(changed,present,resetJitter)", in the same
// call list as its events and platform operations; and a page to put it on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "FakeBrowser.h"
#include "FakeClock.h"
#include "KubWriter.h"
#include "SceneObject.h"
#include "TestPlayer.h"

class LoadTestPlayer : public TestPlayer
{
public:
    void DrawHwnd(unsigned long changed, int present, int resetJitter) override
    {
        Record("DrawHwnd", changed, present, resetJitter);
        TestPlayer::DrawHwnd(changed, present, resetJitter);
    }
};

// An initialised player on a page at base, whose files a fake browser serves from a scratch folder; the player
// reads a virtual clock and keeps its temporary files in a folder of their own.
struct WebPageRig {
    explicit WebPageRig(const char* base = "http://example.test/", uint64_t startMicroseconds = 1000000)
        : clock(startMicroseconds), browser(player, base, served.path())
    {
        player.SetClock(&clock);
        player.SetInstance(&instance);
        player.SetBrowser(&browser);
        player.SetDocumentBase(base);
        player.host.initialized = 1;
    }

    kubwriter::TempFolder temp;
    kubwriter::ScratchDir served;
    FakeClock clock;
    LoadTestPlayer player;
    FakeBrowser browser;
    int instance = 0;
};

// The Orv document of the player's scene; "(null)" when none is written.
inline std::string OrvDocument(CQenPlyr& player)
{
    char* text = nullptr;
    player.GetSceneInfo(&text);
    const std::unique_ptr<char[]> owned(text);
    return text ? std::string(text) : std::string("(null)");
}

// The JSON scene description of the player's scene; "(null)" when none is written.
inline std::string SceneDescription(CQenPlyr& player)
{
    char* text = nullptr;
    player.MapJSON(&text);
    const std::unique_ptr<char[]> owned(text);
    return text ? std::string(text) : std::string("(null)");
}

// How many of the scene's models are room parts of one kind (walls, floors, ceilings).
inline int RoomModels(const CQenPlyr& player, uint32_t roomKind)
{
    int count = 0;
    for (const auto& object : player.objects.objects)
        if (object && object->kind == KUB_MODEL && static_cast<const kubModel&>(*object).roomKind == roomKind)
            ++count;
    return count;
}
