// How an exported scripting function reaches the player: Direct runs the operation, Bracketed runs it between the
// platform player's startDraw and endDraw (whatever startDraw answers). Both do nothing for a null handle and let no
// exception out: a C caller cannot take one, and an operation that runs out of memory has done nothing the page
// could rely on.
//
// The operations guard the renderer themselves, so a call that comes before the first window (no renderer yet) is
// safe and changes only settings.
#pragma once

#include "PlyrCtrl.h"
#include "ScriptFunctions.h"

namespace kub_script
{

template <class Work> void Direct(CPlyrCtrl* player, Work&& work) noexcept
{
    if (!player) return;
    try {
        work(static_cast<CQenPlyr&>(*player));
    } catch (...) {
    }
}

template <class Work> void Bracketed(CPlyrCtrl* player, Work&& work) noexcept
{
    if (!player) return;
    try {
        player->startDraw();
        work(static_cast<CQenPlyr&>(*player));
    } catch (...) {
    }
    player->endDraw();
}

} // namespace kub_script
