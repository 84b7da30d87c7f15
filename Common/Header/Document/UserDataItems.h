// The page's user data items as documents carry them: one line each, "name=value", right after the header.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "PlayerRecords.h"

// The text with every CR and LF made a blank, so that it stays on its one document line.
std::string OneLineText(std::string text);

// True when the page may not name an item so, because its line would be read back as the document's structure:
// a name whose first token (as the reader cuts keys) is a key of the counts, file, object or part blocks
// (OrvReader.cpp knows them), a name with no token at all, or one beginning with the header's "//ORV file v".
bool IsReservedItemName(std::string_view name);

// Appends the items' lines in list order, each "name=value" and a line feed, with CR and LF made blanks.
void AppendItemLines(const std::vector<MyChunk>& items, std::string& out);
