// Construction of the player: member wiring, the version from the bundle, the defaults and the owned helpers.
// Every field's default sits beside its declaration in QenPlyr.h; the constructor only does what a default
// value cannot.

#include "QenPlyr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "NetscapeHelperObject.h"
#include "PlayerClock.h"
#include "WinShims.h"

#ifndef KUB_VERSION
#define KUB_VERSION "0.0.0"
#endif

// ---- Version ----

const char* BundleShortVersion()
{
    return KUB_VERSION;
}

PlayerVersion ParsePlayerVersion(const char* shortVersion)
{
    PlayerVersion version;
    if (!shortVersion) return version;
    // The bundle value is read through a 260-byte buffer.
    char text[260];
    CopyToSlot(text, sizeof text, shortVersion);
    int32_t* parts[4] = {&version.major, &version.minor, &version.release, &version.build};
    const char* cursor = text;
    for (int32_t* part : parts) {
        *part = std::atoi(cursor);
        const char* dot = std::strchr(cursor, '.');
        if (!dot) break;
        cursor = dot + 1;
    }
    return version;
}

// ---- Fixed slots ----

void CopyToSlot(char* slot, std::size_t size, const char* text)
{
    if (!slot || size == 0) return;
    std::size_t length = text ? std::strlen(text) : 0;
    if (length > size - 1) length = size - 1;
    if (length) std::memcpy(slot, text, length);
    slot[length] = '\0';
}

// ---- Construction ----

CQenPlyr::CQenPlyr()
{
    clock = &SystemClock();
    operations.setplayer(this);
    controlPanel.SetTextureManager(&textures);

    const PlayerVersion version = ParsePlayerVersion(BundleShortVersion());
    host.versionMajor = version.major;
    host.versionMinor = version.minor;
    host.versionRelease = version.release;
    host.versionBuild = version.build;

    objects.optimize = static_cast<uint32_t>(display.optimize & 1);

    downloader = new CNetscapeHelperObject;
    sound = new CSound;

    char channel[32];
    std::snprintf(channel, sizeof channel, "KUBSound%x", static_cast<unsigned>(std::rand()));
    load.soundChannel = channel;

    host.japanese = IsJapanese();
    // The process locale is left alone: the player lives inside the browser's process.
}
