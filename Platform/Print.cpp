// Pages printed to PNG files.
#include "Print.h"

#include <cstdio>

namespace
{

struct PrintState {
    PrintSettings settings;
    std::string folder;
    int pages = 0;
    PrintedPage last;
};

PrintState g_print;

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // An empty picture counts as written, leaving an empty file.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

PrintSettings& SharedPrintSettings()
{
    return g_print.settings;
}

bool PrintPage(int32_t width, int32_t height, std::vector<uint8_t> png)
{
    PrintedPage page{width, height, std::move(png), ""};
    if (!g_print.folder.empty()) {
        // Numbering follows the page count, so after ResetPrinting it restarts at page-1.png and
        // overwrites earlier files.
        page.file = g_print.folder + "/page-" + std::to_string(g_print.pages + 1) + ".png";
        // A failed write leaves the count and the last page as they were.
        if (!WriteFile(page.file, page.png)) return false;
    }
    ++g_print.pages;
    g_print.last = std::move(page);
    return true;
}

void SetPrintFolder(const std::string& folder)
{
    g_print.folder = folder;
}

const std::string& PrintFolder()
{
    return g_print.folder;
}

int PrintedPageCount()
{
    return g_print.pages;
}

const PrintedPage& LastPrintedPage()
{
    return g_print.last;
}

void ResetPrinting()
{
    // The folder is kept.
    g_print.settings = PrintSettings();
    g_print.pages = 0;
    g_print.last = PrintedPage();
}
