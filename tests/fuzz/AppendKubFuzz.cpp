// Appending arbitrary bytes as a scene file: once as the first file of a scene and once on top of a small scene,
// then a few animation ticks, scrubs and progress queries over whatever groups the file brought, and a stop.
#include "KubWriter.h"
#include "TestPlayer.h"

#include <cstdlib>
#include <unistd.h>

namespace
{

const kubwriter::ScratchDir& Scratch()
{
    if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
    static const kubwriter::ScratchDir dir;
    return dir;
}

void Play(TestPlayer& player)
{
    const int32_t groups = static_cast<int32_t>(player.scene.animGroups.size());
    for (int32_t g = 0; g < groups && g < 8; ++g) {
        player.AddAnimationGroup(g, 1, 0);
        player.GetAnimationProgress(g);
        player.GetAnimationProgressF(g);
    }
    for (int tick = 0; tick < 4; ++tick)
        player.CheckAnimation();
    if (groups > 0) {
        player.SetAnimationProgress(0, 60);
        player.SetAnimationProgressF(groups - 1, 40.0f);
        player.PlayAnimationFrame(groups / 2, 7);
        player.PlayLastAnimation(0);
    }
    player.Stop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const kubwriter::ScratchDir& dir = Scratch();
    static const std::string input = dir.Write("input.kub", {});
    static const std::string room = dir.Write("room.kub", kubwriter::MinimalScene().File());
    kubwriter::WriteFile(input, kubwriter::Bytes(data, data + size));

    for (bool later : {false, true}) {
        TestPlayer player;
        player.load.localLoad = 0;
        player.anim.useplayedanim = 1;
        if (later) {
            player.scene.files.emplace_back();
            player.scene.files.back().fileName = "room.kub";
            player.AppendKub(room.c_str());
        }
        player.scene.files.emplace_back();
        player.scene.files.back().fileName = "input.kub";
        player.scene.currentFileId = static_cast<int32_t>(player.scene.files.size() - 1);
        if (player.AppendKub(input.c_str()) == 0) Play(player);
    }
    return 0;
}
