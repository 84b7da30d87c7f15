// The page's user data items: small named texts kept in the player and carried by documents. Each item stays on
// one document line, so CR and LF become blanks on the way in and on the way out, and the page may not give an
// item a name that the document itself reads as structure.

#include "QenPlyr.h"

#include <algorithm>

#include "Document/UserDataItems.h"

std::string OneLineText(std::string text)
{
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

void AppendItemLines(const std::vector<MyChunk>& items, std::string& out)
{
    for (const MyChunk& item : items)
        out.append(OneLineText(item.name)).append("=").append(OneLineText(item.value)).append("\n");
}

void CQenPlyr::SetMyChunk(const char* name, const char* value)
{
    if (!name || !*name) return;
    const std::string key = OneLineText(name);
    if (IsReservedItemName(key)) return;
    auto found =
        std::find_if(records.chunks.begin(), records.chunks.end(), [&](const MyChunk& c) { return c.name == key; });
    if (!value || !*value) {
        if (found != records.chunks.end()) records.chunks.erase(found);
    } else if (found != records.chunks.end()) {
        found->value = OneLineText(value);
    } else {
        records.chunks.emplace_back(key, OneLineText(value));
    }
}

void CQenPlyr::GetMyChunk(const char* name, char** out)
{
    std::string value;
    if (name && *name) {
        const std::string key = OneLineText(name);
        for (const MyChunk& chunk : records.chunks)
            if (chunk.name == key) {
                value = chunk.value;
                break;
            }
    }
    *out = NewTextCopy(value.c_str());
}

void CQenPlyr::ResetMyChunk()
{
    records.chunks.clear();
}
