// The player the room benchmarks build rooms in, one after another, as a remote page's would.
#pragma once

#include "TestPlayer.h"

struct RoomBenchPlayer {
    RoomBenchPlayer()
    {
        player.load.localLoad = 0;
        player.scene.files.resize(1);
    }
    // The previous room is cleared away first; that is no part of the build.
    void Clear()
    {
        player.Reset();
        player.scene.files.resize(1);
        player.calls.clear();
    }
    void UseWebPackage() { player.room.roomPackage = "http://example.test/rooms/room.zup"; }

    TestPlayer player;
};
