// The general clipboard of the Cocoa bridge, kept by the platform's clipboard.
#include "CocoaBridge.h"

#include "Clipboard.h"

bool CocPutClipboardData(const char* type, const uint8_t* data, size_t size)
{
    if (!type || !*type || (!data && size > 0)) return false;
    PutClipboard(type, std::vector<uint8_t>(data, data + size));
    return true;
}
