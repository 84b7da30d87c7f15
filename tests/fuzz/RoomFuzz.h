// What the room description targets share: the input cut into the description's texts, a player that builds rooms
// for a remote page, and the check that a build ends in one room event at most.
#pragma once

#include "TestPlayer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

// The input's first three lines, and the rest as the fourth text.
inline std::array<std::string, 4> RoomTexts(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::array<std::string, 4> texts;
    size_t start = 0;
    for (int k = 0; k < 4 && start <= input.size(); ++k) {
        const size_t end = k == 3 ? input.size() : std::min(input.find('\n', start), input.size());
        texts[k] = input.substr(start, end - start);
        start = end + 1;
    }
    return texts;
}

// A remote page's player with one file slot for the room, its package on the web.
inline void PrepareRoomPlayer(TestPlayer& player)
{
    player.load.localLoad = 0;
    player.scene.files.resize(1);
    player.room.roomPackage = "http://example.test/rooms/room.zup";
}

inline bool AtMostOneRoomEvent(const TestPlayer& player)
{
    return player.CallsOf("Fire_OnMadoriCreated").size() + player.CallsOf("Fire_OnErrorLoadingData").size() <= 1;
}
