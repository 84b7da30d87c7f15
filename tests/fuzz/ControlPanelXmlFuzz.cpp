// A control-panel layout from the page on arbitrary bytes: it is parsed and looked through, and changes nothing.
#include "TestPlayer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestPlayer player;
    const std::string text(reinterpret_cast<const char*>(data), size); // the page hands a C string
    const int32_t pages = player.controlPanel.pageCount;
    player.ParseCPXML(text.c_str());
    if (player.controlPanel.pageCount != pages || !player.calls.empty()) std::abort();
    return 0;
}
