// The control panel's layout document: pages and buttons read from XML, and the pictures they name loaded into the
// texture cache. The document is data of the bundle, but it is still read as outside input: unknown elements and
// attributes are passed over, numbers saturate instead of overflowing, and a damaged document adds nothing.
//
// Sections: values | pictures | pages and buttons | documents
#include "ControlPanel.h"

#include "Bundle.h"
#include "StringUtil.h"
#include "SystemLog.h"
#include "TextureManager.h"

#include <pugixml.hpp>

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace
{

// Our layout is a few kilobytes; anything near this is not a layout, and is refused before it is read into memory.
constexpr long kMaxLayoutFileSize = 4L << 20;

// ---- Values -------------------------------------------------------------------------------------------------------

// Leading white space, an optional sign, decimal digits; no number gives 0, and values beyond the 32-bit range
// saturate rather than wrap.
int32_t ReadInt(const char* text)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
        if (value <= INT32_MAX) value = value * 10 + (*text - '0');
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

// An unsigned 32-bit number whose base comes from its prefix (0x hexadecimal, leading 0 octal, else decimal), read
// as a 32-bit strtoul reads it: a minus sign negates modulo 2^32, a value that does not fit gives 0xFFFFFFFF.
uint32_t ReadColour(const char* text)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    if (!std::isdigit(static_cast<unsigned char>(*text))) return 0;
    const unsigned long long magnitude = std::strtoull(text, nullptr, 0);
    if (magnitude > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    return negative ? uint32_t(0u - uint32_t(magnitude)) : uint32_t(magnitude);
}

// The index of text in words, or -1.
template <size_t N> int32_t Keyword(const char* text, const char* const (&words)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(text, words[i]) == 0) return int32_t(i);
    return -1;
}

// Sets field to values[index of text in words]; an unknown word leaves it alone.
template <size_t N>
void SetKeyword(int32_t& field, const char* text, const char* const (&words)[N], const int32_t (&values)[N])
{
    const int32_t i = Keyword(text, words);
    if (i >= 0) field = values[i];
}

// ---- Pictures -----------------------------------------------------------------------------------------------------

// The panel picture of that file name, loaded at full size the first time it is named; null without a cache.
Texture* Picture(TextureManager* cache, const char* name)
{
    if (!cache) return nullptr;
    Texture* texture = cache->Add(name, true);
    if (texture && !texture->loaded) cache->Create(texture, false);
    return texture;
}

// Stores the picture named by a non-empty value.
void SetPicture(Texture*& field, TextureManager* cache, const char* value)
{
    if (*value) field = Picture(cache, value);
}

void SetText(std::string& field, const char* value)
{
    if (*value) field = value;
}

// ---- Pages and buttons --------------------------------------------------------------------------------------------

void ApplyPageAttribute(ControlPanelPage& page, const char* name, const char* value, TextureManager* cache)
{
    static const char* const kAlign[] = {"left", "center", "right"};
    static const char* const kVAlign[] = {"top", "center", "bottom"};
    static const int32_t kPlaces[] = {0, 1, 2};
    if (!std::strcmp(name, "desc"))
        SetText(page.desc, value);
    else if (!std::strcmp(name, "left"))
        page.left = ReadInt(value);
    else if (!std::strcmp(name, "top"))
        page.top = ReadInt(value);
    else if (!std::strcmp(name, "vint"))
        page.vint = ReadInt(value);
    else if (!std::strcmp(name, "width"))
        page.width = ReadInt(value);
    else if (!std::strcmp(name, "height"))
        page.height = ReadInt(value);
    else if (!std::strcmp(name, "align"))
        SetKeyword(page.align, value, kAlign, kPlaces);
    else if (!std::strcmp(name, "valign"))
        SetKeyword(page.valign, value, kVAlign, kPlaces);
    else if (!std::strcmp(name, "color"))
        page.color = ReadColour(value);
    else if (!std::strcmp(name, "img"))
        SetPicture(page.img, cache, value);
}

void SetRect(ControlPanelItem::Rect& rect, const char* value)
{
    const std::vector<std::string> parts = Split(value, ",");
    if (parts.size() != 4) return;
    rect = {ReadInt(parts[0].c_str()), ReadInt(parts[1].c_str()), ReadInt(parts[2].c_str()), ReadInt(parts[3].c_str())};
}

void AppendMask(std::vector<ControlPanelItem::MaskPoint>& mask, const char* value)
{
    const std::vector<std::string> parts = Split(value, ",");
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        mask.push_back({ReadInt(parts[i].c_str()), ReadInt(parts[i + 1].c_str())});
}

void ApplyButtonAttribute(ControlPanelItem& button, const char* name, const char* value, TextureManager* cache)
{
    static const char* const kModes[] = {"window", "fullscreen", "all"};
    static const int32_t kModeMasks[] = {1, 2, 3};
    static const char* const kViews[] = {"2D", "3D", "all"};
    static const int32_t kViewMasks[] = {1, 6, 7};
    static const char* const kTypes[] = {"push", "toggle", "radio", "3state"};
    static const int32_t kTypeValues[] = {0, 1, 2, 3};
    static const char* const kStates[] = {"off", "on", "indet"};
    static const int32_t kStateValues[] = {0, 1, 2};
    if (!std::strcmp(name, "id"))
        button.id = ReadInt(value);
    else if (!std::strcmp(name, "rect"))
        SetRect(button.rect, value);
    else if (!std::strcmp(name, "mask"))
        AppendMask(button.mask, value);
    else if (!std::strcmp(name, "mode"))
        SetKeyword(button.mode, value, kModes, kModeMasks);
    else if (!std::strcmp(name, "view"))
        SetKeyword(button.view, value, kViews, kViewMasks);
    else if (!std::strcmp(name, "type"))
        SetKeyword(button.type, value, kTypes, kTypeValues);
    else if (!std::strcmp(name, "state"))
        SetKeyword(button.state, value, kStates, kStateValues);
    else if (!std::strcmp(name, "img"))
        SetPicture(button.img, cache, value);
    else if (!std::strcmp(name, "imgdown"))
        SetPicture(button.imgdown, cache, value);
    else if (!std::strcmp(name, "imgindet"))
        SetPicture(button.imgindet, cache, value);
    else if (!std::strcmp(name, "tten"))
        SetText(button.tten, value);
    else if (!std::strcmp(name, "ttjp"))
        SetText(button.ttjp, value);
}

// Element children only: text between the elements is not a page or a button.
template <typename Apply> void ForEachElement(pugi::xml_node parent, Apply apply)
{
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element) apply(node);
}

ControlPanelPage ReadPage(pugi::xml_node element, TextureManager* cache)
{
    ControlPanelPage page;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
        ApplyPageAttribute(page, a.name(), a.value(), cache);
    ForEachElement(element.child("buttons"), [&](pugi::xml_node b) {
        ControlPanelItem button;
        for (pugi::xml_attribute a = b.first_attribute(); a; a = a.next_attribute())
            ApplyButtonAttribute(button, a.name(), a.value(), cache);
        page.buttons.push_back(std::move(button));
    });
    return page;
}

// ---- Documents ----------------------------------------------------------------------------------------------------

// The whole file into bytes; false with why when it cannot be read.
bool ReadLayoutFile(const std::string& path, std::vector<char>& bytes, std::string& reason)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    struct stat info;
    if (!file || fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = "cannot be opened";
        return false;
    }
    if (info.st_size > kMaxLayoutFileSize) {
        reason = "is too large";
        return false;
    }
    bytes.resize(size_t(info.st_size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        reason = "cannot be read";
        return false;
    }
    return true;
}

void LogLayoutFailure(const std::string& what, const std::string& reason)
{
    SystemLog(("control panel: layout " + what + " " + reason + "; the panel has no pages").c_str());
}

} // namespace

bool ControlPanel::ReadLayout(const void* bytes, size_t size, std::string* reason)
{
    const auto fail = [reason](const char* why) {
        if (reason) *reason = why;
        return false;
    };
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes, size, pugi::parse_default, pugi::encoding_auto);
    if (!parsed) return fail(parsed.description());
    const pugi::xml_node root = document.child("controlpanel");
    if (!root) return fail("has no controlpanel element");
    // Pages are read aside and appended together, so a document that runs out of memory adds none of them.
    try {
        std::vector<ControlPanelPage> read;
        ForEachElement(root.child("pages"),
                       [&](pugi::xml_node element) { read.push_back(ReadPage(element, textureManager)); });
        pages.reserve(pages.size() + read.size());
        pages.insert(pages.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    } catch (const std::bad_alloc&) {
        return fail("needs more memory than there is");
    }
    pageCount = int32_t(pages.size());
    return true;
}

void ControlPanel::CreateControlPanel()
{
    const std::string resources = textureManager ? textureManager->resourceFolder : std::string();
    const std::string path = BundleResourcePath(resources, "control", "xml", "CONTROL");
    if (path.empty()) return LogLayoutFailure("control.xml", "was not found in the bundle");
    std::vector<char> bytes;
    std::string reason;
    if (!ReadLayoutFile(path, bytes, reason) || !ReadLayout(bytes.data(), bytes.size(), &reason))
        LogLayoutFailure(path, reason);
}

void ControlPanel::Clear()
{
    pages.clear();
    pageCount = 0;
}
