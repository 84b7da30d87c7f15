// Texture names in written documents: a texture the page or a document named relatively is written back by its file
// name (and its package by the package's file name), so a saved document opens on another machine and hands a page
// no folder of this one; a texture named absolutely is written whole. Both document forms, read and written again.

#include <gtest/gtest.h>

#include <string>

#include "LocalDocumentPage.h"
#include "SceneObject.h"

namespace
{

// A local page whose folder holds a furniture file whose one model has the textured part "Wood".
struct LocalPage : LocalDocumentPage {
    LocalPage() { served.Write("furn_a.kub", kubwriter::MinimalScene().File()); }
    // An Orv document of the furniture file whose part Wood has these texture lines.
    std::string OrvWith(const std::string& lines) const
    {
        return "//ORV file v1.00\nnofile=1\nnoobj=1\nnoatr=1\nfilename=\"" + served.path() +
               "furn_a.kub\"\n\tobjid=0\n\t\tatrname=\"Wood\"\n" + lines;
    }
};

struct Case {
    const char* name;
    std::string texture, package; // as the document names them
};

const Case kCases[] = {
    {"a relative name and package", "t.jpg", "p.zup"},
    {"a relative name in a folder", "skins/t.jpg", ""},
    {"an absolute name and package", "http://cdn.test/skins/t.jpg", "http://cdn.test/skins/p.zup"},
    {"an absolute local name", "/srv/skins/t.jpg", ""},
};

// What a writer gives back: a relative name as its file name, an absolute one whole.
std::string Written(const std::string& name)
{
    if (name.find("://") != std::string::npos || (!name.empty() && name[0] == '/')) return name;
    return name.substr(name.find_last_of('/') + 1);
}

// A name as JSON texts write it: "/" escaped.
std::string Escaped(const std::string& name)
{
    std::string escaped;
    for (char ch : name)
        escaped += ch == '/' ? std::string("\\/") : std::string(1, ch);
    return escaped;
}

TEST(TextureNames, AnOrvDocumentKeepsRelativeNamesRelative)
{
    for (const Case& c : kCases) {
        LocalPage page;
        std::string lines = "\t\t\ttex=\"" + c.texture + "\"\n";
        if (!c.package.empty()) lines += "\t\t\ttexyom=\"" + c.package + "\"\n";
        page.player.SetSceneInfo(page.OrvWith(lines).c_str());
        page.Ticks();
        std::string expected = "\t\t\ttex=\"" + Written(c.texture) + "\"\n";
        if (!c.package.empty()) expected += "\t\t\ttexyom=\"" + Written(c.package) + "\"\n";
        const std::string document = page.Orv();
        EXPECT_EQ(document, page.OrvWith(expected)) << c.name;

        // Read and written again, nothing changes.
        page.player.SetSceneInfo(document.c_str());
        page.Ticks();
        EXPECT_EQ(page.Orv(), document) << c.name;
    }
}

TEST(TextureNames, AJsonSceneDescriptionKeepsRelativeNamesRelative)
{
    for (const Case& c : kCases) {
        LocalPage page;
        const std::string reference = c.texture + (c.package.empty() ? "" : ":" + c.package);
        const std::string written = Written(c.texture) + (c.package.empty() ? "" : ":" + Written(c.package));
        page.player.ScriptUnmapJSON(("{\"kubs\":[{\"atrs\":[{\"name\":\"Wood\",\"objno\":0,\"tex\":\"" + reference +
                                     "\"}],\"filename\":\"" + page.served.path() +
                                     "furn_a.kub\"}],\"version\":\"1.00\"}")
                                        .c_str());
        page.Ticks();
        const std::string description = page.Json();
        EXPECT_NE(description.find("\"tex\":\"" + Escaped(written) + "\""), std::string::npos) << c.name << "\n"
                                                                                               << description;

        page.player.ScriptUnmapJSON(description.c_str());
        page.Ticks();
        EXPECT_EQ(page.Json(), description) << c.name;
    }
}

TEST(TextureNames, ATextureSetOnAPartIsWrittenAsItWasNamed)
{
    for (const Case& c : kCases) {
        LocalPage page;
        page.player.SetSceneInfo(page.OrvWith("").c_str());
        page.Ticks();
        kubObject* model = page.player.objects.FindByIndex(page.player.scene.files.at(0).firstObject);
        ASSERT_NE(model, nullptr) << c.name;
        ASSERT_NE(page.player.SetMap(model, "Wood", 0, c.texture.c_str()), nullptr) << c.name;
        const std::string document = page.Orv();
        EXPECT_NE(document.find("\t\t\ttex=\"" + Written(c.texture) + "\"\n"), std::string::npos) << c.name << "\n"
                                                                                                  << document;
    }
}

TEST(TextureNames, ARoomsTexturesKeepTheirNames)
{
    for (const Case& c : kCases) {
        LocalDocumentPage page;
        const std::string reference = Escaped(c.texture + (c.package.empty() ? "" : ":" + c.package));
        const std::string written = Escaped(Written(c.texture) + (c.package.empty() ? "" : ":" + Written(c.package)));
        const std::string wall = "{\"attr\":{\"l\":{},\"r\":{\"tex\":\"" + reference + "\"}},\"height\":240,";
        page.player.SetSceneInfo(("//ORV file v1.00\nnofile=1\nnoobj=0\nnoatr=0\nfilename=\"\"\n\tgenerate=room2\n"
                                  "\tzupname=\"room.zup\"\n\twalls2=[" +
                                  wall + "\"name\":\"w0\",\"pts\":[0,1],\"thick\":10}," + wall +
                                  "\"name\":\"w1\",\"pts\":[1,2],\"thick\":10}," + wall +
                                  "\"name\":\"w2\",\"pts\":[2,0],\"thick\":10}]\n"
                                  "\tfloors2=[{\"name\":\"floor\",\"pts\":[0,1,2],\"tex\":\"" +
                                  reference + "\"}]\n\tpoints2=[[0,0],[400,0],[400,300]]\n")
                                     .c_str());
        page.Ticks();
        const std::string document = page.Orv();
        EXPECT_NE(document.find("\"r\":{\"bheight\":0,\"tex\":\"" + written + "\"}"), std::string::npos)
            << c.name << "\n"
            << document;
        EXPECT_NE(document.find("\"tex\":\"" + written + "\"}]"), std::string::npos) << c.name << "\n" << document;
    }
}

} // namespace
