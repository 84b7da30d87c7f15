// The printer: the shared print settings (paper, imageable area, margins) and the pages printed. There is no
// paper: each page is kept as a PNG picture at one pixel per point, and written as "page-N.png" (N counting from
// 1) into the print folder when the host named one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Points; rectangles have y downwards from the paper's top. US Letter with a quarter-inch unprintable border.
struct PrintSettings {
    float paperWidth = 612, paperHeight = 792;
    float imageableX = 18, imageableY = 18, imageableWidth = 576, imageableHeight = 756;
    float leftMargin = 72, topMargin = 72, rightMargin = 72, bottomMargin = 72;
};

struct PrintedPage {
    int32_t width = 0, height = 0; // points
    std::vector<uint8_t> png;
    std::string file; // where it was written; "" when no folder was named
};

// ---- The platform ----
PrintSettings& SharedPrintSettings();
// Prints one page; false when the print folder is named and the page cannot be written there.
bool PrintPage(int32_t width, int32_t height, std::vector<uint8_t> png);

// ---- Host and tests ----
void SetPrintFolder(const std::string& folder); // "" keeps pages in memory only
const std::string& PrintFolder();
int PrintedPageCount();
const PrintedPage& LastPrintedPage(); // empty before the first page
void ResetPrinting();                 // default settings, no pages; the folder stays
