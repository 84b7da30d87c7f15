// Writes the sample interior that the demo shows into a site folder: room.kub (a floor, three walls as models,
// a rug, a table, a sofa, a bookcase and a floor lamp, each with its own material; the floor textured with
// textures/planks.png), one point light and a camera looking into the room from its open side. linked.kub is the
// same room whose bookcase, clicked, calls the page's "showcatalogue('bookcase')", and whose back wall, touched by
// the camera, calls "touched('backwall')"; its faces are turned outwards, as the camera's collision expects. Two
// pieces of furniture come in files of their own for pages that place them: furn_chair.kub (a high-backed chair
// 40 x 90 x 40) and furn_table.kub (a table 120 x 75 x 80), each standing on its own origin; wnd_window.kub is a
// window for pages that hang one on a room wall: a frame 100 wide and 120 high, 10 deep about its origin, standing
// on it, whose box the wall opens for. Their faces are turned outwards, so the player draws their outsides and
// never the bottoms that lie on the floor (drawn, those would fight the floor for the same pixels). sounding.kub is
// the room with sounds: chime.wav (0.3 s) plays when it has loaded, and knock.wav (0.2 s) when the bookcase is
// clicked.
//
// demo_room.orv is the document of the demo's page: a generated room 500 x 400 and 250 high in the JSON form (a door
// cut into the near wall, the window hung on the far one, the floor, wall and ceiling textures floor_planks.png,
// wall_paper.png and ceiling_plaster.png beside it, the camera outside the door looking in), a table and two chairs.
// demo_room.zup is the room's texture package: the light maps the generated room looks for and its default end-face
// textures.
//
//   kub_sample_scene FOLDER
#include "KubWriter.h"
#include "PngFile.h"
#include "WavFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using kubwriter::KubScene;

struct Box {
    float x0, y0, z0, x1, y1, z1;
};

class SceneBuilder
{
public:
    // A material of one colour (ARGB), optionally with the map of that index.
    uint16_t Material(const char* name, uint32_t diffuse, uint16_t map = 0xFFFF)
    {
        kubwriter::RawMaterial m;
        m.name = name;
        m.diffuse = diffuse;
        m.ambient = diffuse; // shadowed sides keep their hue
        m.specular = 0xFF202020;
        m.baseMap = map;
        scene.materials.push_back(m);
        return uint16_t(scene.materials.size() - 1);
    }

    // A model made of boxes, all of one material; texture coordinates repeat every tile units.
    void Model(const char* name, const std::vector<Box>& boxes, uint16_t material, float tile = 100)
    {
        const uint32_t firstVertex = uint32_t(scene.vertices.size());
        const uint32_t firstFace = uint32_t(scene.faces.size());
        for (const Box& b : boxes)
            AddBox(b, material, tile);
        // Vertices are in the room's own coordinates: the object matrix stays the identity and the pivot at the
        // origin, so nothing moves the model again.
        KubScene::Object o;
        o.name = name;
        scene.objects.push_back(o);
        scene.meshes.push_back({0, uint32_t(scene.vertices.size()) - firstVertex, firstVertex,
                                uint32_t(scene.faces.size()) - firstFace, firstFace});
    }

    KubScene scene;
    bool outward = false; // faces turned outwards: drawn seen from outside, met from outside by the camera

private:
    // One face of a box: four corners counter-clockwise seen from outside, as two triangles.
    void Quad(const _D3DVECTOR (&c)[4], uint16_t material, float uSize, float vSize, float tile)
    {
        const int32_t first = int32_t(scene.vertices.size());
        for (const auto& v : c)
            scene.vertices.push_back(v);
        const TDLUV uv[4] = {{0, vSize / tile}, {uSize / tile, vSize / tile}, {uSize / tile, 0}, {0, 0}};
        // Inside out: the normal the player computes, (b - a) x (c - a), points into the box unless outward is set.
        const int inward[2][3] = {{0, 1, 2}, {0, 2, 3}};
        const int outwardCorners[2][3] = {{0, 2, 1}, {0, 3, 2}};
        const auto& corners = outward ? outwardCorners : inward;
        for (int t = 0; t < 2; ++t) {
            KubScene::Face f;
            for (int k = 0; k < 3; ++k) {
                f.v[k] = first + corners[t][k];
                f.uv[k] = uv[corners[t][k]];
            }
            f.material = material;
            f.flags = t == 0 ? 0xC0 : 0x60; // the diagonal is not an edge of the box
            scene.faces.push_back(f);
        }
    }

    void AddBox(const Box& b, uint16_t m, float tile)
    {
        const float w = b.x1 - b.x0, h = b.y1 - b.y0, d = b.z1 - b.z0;
        Quad({{b.x0, b.y1, b.z0}, {b.x1, b.y1, b.z0}, {b.x1, b.y1, b.z1}, {b.x0, b.y1, b.z1}}, m, w, d, tile); // top
        Quad({{b.x0, b.y0, b.z1}, {b.x1, b.y0, b.z1}, {b.x1, b.y0, b.z0}, {b.x0, b.y0, b.z0}}, m, w, d, tile); // bottom
        Quad({{b.x0, b.y0, b.z0}, {b.x1, b.y0, b.z0}, {b.x1, b.y1, b.z0}, {b.x0, b.y1, b.z0}}, m, w, h, tile); // front
        Quad({{b.x1, b.y0, b.z1}, {b.x0, b.y0, b.z1}, {b.x0, b.y1, b.z1}, {b.x1, b.y1, b.z1}}, m, w, h, tile); // back
        Quad({{b.x0, b.y0, b.z1}, {b.x0, b.y0, b.z0}, {b.x0, b.y1, b.z0}, {b.x0, b.y1, b.z1}}, m, d, h, tile); // left
        Quad({{b.x1, b.y0, b.z0}, {b.x1, b.y0, b.z1}, {b.x1, b.y1, b.z1}, {b.x1, b.y1, b.z0}}, m, d, h, tile); // right
    }
};

// Warm wooden planks running along z, 64 x 64 pixels with a dark joint every 16 columns.
kubhost::RgbaImage Planks()
{
    kubhost::RgbaImage image;
    image.width = image.height = 64;
    image.pixels.resize(64 * 64 * 4);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            uint8_t* p = &image.pixels[(y * 64 + x) * 4];
            const bool joint = x % 16 == 0 || (y + (x / 16) * 23) % 64 == 0;
            const int grain = int((x * 7 + y * 3) % 11) - 5;
            p[0] = uint8_t(joint ? 90 : 176 + grain * 2);
            p[1] = uint8_t(joint ? 60 : 122 + grain);
            p[2] = uint8_t(joint ? 35 : 70 + grain);
            p[3] = 255;
        }
    return image;
}

using Painter = void (*)(uint32_t x, uint32_t y, uint8_t* rgba);

kubhost::RgbaImage Paint(uint32_t size, Painter painter)
{
    kubhost::RgbaImage image;
    image.width = image.height = size;
    image.pixels.resize(size_t(size) * size * 4);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            uint8_t* p = &image.pixels[(size_t(y) * size + x) * 4];
            painter(x, y, p);
            p[3] = 255;
        }
    return image;
}

// Pale wallpaper with a soft vertical stripe every 16 columns.
void WallPaper(uint32_t x, uint32_t y, uint8_t* p)
{
    const bool stripe = x % 16 < 3;
    const int fleck = int((x * 13 + y * 7) % 9) - 4;
    p[0] = uint8_t((stripe ? 214 : 236) + fleck);
    p[1] = uint8_t((stripe ? 204 : 226) + fleck);
    p[2] = uint8_t((stripe ? 178 : 200) + fleck);
}

// White plaster in square tiles with thin grey joints.
void Plaster(uint32_t x, uint32_t y, uint8_t* p)
{
    const bool joint = x % 32 == 0 || y % 32 == 0;
    const int fleck = int((x * 5 + y * 11) % 7) - 3;
    p[0] = p[1] = uint8_t(joint ? 170 : 244 + fleck);
    p[2] = uint8_t(joint ? 176 : 240 + fleck);
}

// A light map: full light in the middle, a little less towards the edges.
void SoftLight(uint32_t x, uint32_t y, uint8_t* p)
{
    const float dx = (float(x) - 15.5f) / 15.5f, dy = (float(y) - 15.5f) / 15.5f;
    const float shade = 1.0f - 0.18f * (dx * dx + dy * dy) / 2;
    p[0] = p[1] = p[2] = uint8_t(255 * shade);
}

void White(uint32_t, uint32_t, uint8_t* p)
{
    p[0] = p[1] = p[2] = 255;
}

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    uint8_t chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    return true;
}

void PutLe32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(uint8_t(value >> (8 * k)));
}

// A Zup package of PNG pictures under the names the room asks for: the tag, four bytes nobody reads, the count, one
// directory entry of a 256-byte name and a size per picture, then the pictures in that order.
bool WriteRoomPackage(const std::string& folder)
{
    const struct {
        const char* name;
        Painter painter;
    } entries[] = {{"wall00.jpg", SoftLight}, {"wall01.jpg", SoftLight}, {"wall02.jpg", SoftLight},
                   {"wall03.jpg", SoftLight}, {"floor00.jpg", SoftLight}, {"ceiling00.jpg", SoftLight},
                   {"wall_00.jpg", WallPaper}, {"nospec.jpg", White}};
    std::vector<uint8_t> package = {'-', '-', '-', '-', 'I', 'M', 'G', 'S', '-', '-', '-', '-', 0, 0, 0, 0};
    PutLe32(package, uint32_t(std::size(entries)));
    std::vector<uint8_t> pictures;
    const std::string scratch = folder + "package-entry.png";
    for (const auto& entry : entries) {
        std::vector<uint8_t> bytes;
        if (!kubhost::WritePng(scratch, Paint(32, entry.painter)) || !ReadBytes(scratch, bytes)) return false;
        char name[256] = {};
        std::snprintf(name, sizeof name, "%s", entry.name);
        package.insert(package.end(), name, name + sizeof name);
        PutLe32(package, uint32_t(bytes.size()));
        pictures.insert(pictures.end(), bytes.begin(), bytes.end());
    }
    std::remove(scratch.c_str());
    package.insert(package.end(), pictures.begin(), pictures.end());
    std::FILE* file = std::fopen((folder + "demo_room.zup").c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(package.data(), 1, package.size(), file) == package.size();
    return std::fclose(file) == 0 && written;
}

// The demo's room-layout document (version 1.02, so the window names the wall it hangs on). The room's plan points
// run round the floor; the near wall w2 has the door (100 wide, 210 high, in its middle), the window hangs in the
// middle of the far wall w0, 90 above the floor. The table stands in the room's middle with a chair on each side.
const char kDemoDocument[] =
    "//ORV file v1.02\n"
    "nofile=5\n"
    "noobj=4\n"
    "noatr=0\n"
    "filename=\"\"\n"
    "\tgenerate=room2\n"
    "\tcamerapos=250.000,150.000,560.000\n"
    "\tcamerarot=0.000\n"
    "\tzupname=\"demo_room.zup\"\n"
    "\twalls2=["
    "{\"attr\":{\"l\":{\"tex\":\"wall_paper.png\"},\"r\":{\"tex\":\"wall_paper.png\"}},\"height\":250,"
    "\"name\":\"w0\",\"pts\":[0,1],\"thick\":12},"
    "{\"attr\":{\"l\":{\"tex\":\"wall_paper.png\"},\"r\":{\"tex\":\"wall_paper.png\"}},\"height\":250,"
    "\"name\":\"w1\",\"pts\":[1,2],\"thick\":12},"
    "{\"attr\":{\"l\":{\"tex\":\"wall_paper.png\"},\"r\":{\"tex\":\"wall_paper.png\"}},\"height\":250,"
    "\"name\":\"w2\",\"pts\":[2,3],\"thick\":12,\"voids\":[[200,210,300,0]]},"
    "{\"attr\":{\"l\":{\"tex\":\"wall_paper.png\"},\"r\":{\"tex\":\"wall_paper.png\"}},\"height\":250,"
    "\"name\":\"w3\",\"pts\":[3,0],\"thick\":12}]\n"
    "\tfloors2=[{\"name\":\"floor\",\"pts\":[0,1,2,3],\"tex\":\"floor_planks.png\"}]\n"
    "\tceilings2=[{\"height\":250,\"name\":\"ceiling\",\"pts\":[0,1,2,3],\"tex\":\"ceiling_plaster.png\"}]\n"
    "\tpoints2=[[0,0],[500,0],[500,400],[0,400]]\n"
    "filename=\"furn_table.kub\"\n"
    "\tobjid=0\n"
    "\t\tpos=250.000,0.000,-150.000\n"
    "filename=\"furn_chair.kub\"\n"
    "\tobjid=0\n"
    "\t\tpos=250.000,0.000,-230.000\n"
    "filename=\"furn_chair.kub\"\n"
    "\tobjid=0\n"
    "\t\tpos=250.000,0.000,-70.000\n"
    "\t\trot=0.000,180.000,0.000\n"
    "filename=\"wnd_window.kub\"\n"
    "\tobjid=0\n"
    "\t\ttowall=0\n"
    "\t\tpos=0.000,90.000,0.000\n";

bool WriteText(const std::string& path, const char* text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const size_t size = std::strlen(text);
    const bool written = std::fwrite(text, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

KubScene SampleInterior(bool linked)
{
    SceneBuilder s;
    s.outward = linked;
    kubwriter::RawMap planks;
    planks.name = "textures\\planks.png";
    planks.width = 64;
    planks.height = 64;
    s.scene.maps.push_back(planks);

    const uint16_t floor = s.Material("Floor", 0xFFFFFFFF, 0);
    const uint16_t wall = s.Material("Wall", 0xFFE8E0D0);
    const uint16_t accent = s.Material("AccentWall", 0xFF7FA6B8);
    const uint16_t rug = s.Material("Rug", 0xFFB03A2E);
    const uint16_t walnut = s.Material("Walnut", 0xFF6B4226);
    const uint16_t fabric = s.Material("Fabric", 0xFF3A5F8F);
    const uint16_t shelf = s.Material("Shelf", 0xFFD9D2C5);
    const uint16_t brass = s.Material("Brass", 0xFFD4A83A);

    // The room: 400 x 400 floor, walls 250 high on the left, right and far sides; the near side is open.
    s.Model("Floor", {{0, -2, 0, 400, 0, 400}}, floor, 100);
    s.Model("BackWall", {{0, 0, 400, 400, 250, 410}}, accent);
    s.Model("LeftWall", {{-10, 0, 0, 0, 250, 410}}, wall);
    s.Model("RightWall", {{400, 0, 0, 410, 250, 410}}, wall);
    s.Model("Rug", {{110, 0, 150, 290, 1, 300}}, rug);
    s.Model("Table",
            {{140, 42, 190, 260, 46, 260},
             {145, 0, 195, 151, 42, 201},
             {249, 0, 195, 255, 42, 201},
             {145, 0, 249, 151, 42, 255},
             {249, 0, 249, 255, 42, 255}},
            walnut);
    s.Model("Sofa",
            {{110, 0, 320, 290, 42, 385},
             {110, 42, 365, 290, 90, 385},
             {100, 0, 320, 115, 60, 385},
             {285, 0, 320, 300, 60, 385}},
            fabric);
    s.Model("Bookcase", {{20, 0, 340, 90, 200, 398}}, shelf);
    if (linked) {
        s.scene.urls.push_back("javascript:showcatalogue('bookcase')");
        kubwriter::RawMaterial& m = s.scene.materials[shelf];
        m.linkName = 0;
        m.useFlags |= 1u << 12; // the link name is in use
        m.trigger = 1;          // a click
        // The back wall tells the page when the camera walks into it.
        s.scene.urls.push_back("javascript:touched('backwall')");
        kubwriter::RawMaterial& wallMaterial = s.scene.materials[accent];
        wallMaterial.linkName = 1;
        wallMaterial.useFlags |= 1u << 12;
        wallMaterial.trigger = 4; // the camera's touch
    }
    s.Model("FloorLamp", {{340, 0, 330, 370, 4, 360}, {353, 4, 343, 357, 160, 347}, {335, 160, 325, 375, 190, 365}},
            brass);

    // A soft ambient light and a pale sky behind the open side.
    kubwriter::RawRender render;
    render.colour = 0xFF909090;
    render.backgroundColour = 0xFFA8C0D8;
    s.scene.render = render;

    // Objects after the models: the light, then the camera (their kinds follow the record counts in that order).
    KubScene::Object light;
    light.name = "CeilingLight";
    s.scene.objects.push_back(light);
    kubwriter::RawLight lamp;
    lamp.colour = 0xFFFFF4E0;
    lamp.position[0] = 200, lamp.position[1] = 240, lamp.position[2] = 150;
    lamp.intensity = 1.3f;
    lamp.type = 1; // a point light
    s.scene.lights.push_back(lamp);

    KubScene::Object eye;
    eye.name = "Camera";
    s.scene.objects.push_back(eye);
    kubwriter::RawCamera camera;
    camera.position[0] = 200, camera.position[1] = 170, camera.position[2] = -230;
    camera.rotation[0] = -14; // looking a little down into the room
    s.scene.cameras.push_back(camera);
    return s.scene;
}

// The sample room whose load sound is chime.wav and whose bookcase knocks when clicked.
KubScene SoundingInterior()
{
    KubScene scene = SampleInterior(false);
    scene.urls = {"chime.wav", "knock.wav"};
    for (kubwriter::RawMaterial& m : scene.materials) {
        const bool onLoad = m.name == "Rug", click = m.name == "Shelf";
        if (!onLoad && !click) continue;
        m.soundName = onLoad ? 0 : 1;
        m.useFlags |= 1u << 11; // the sound name is in use
        m.trigger = onLoad ? 8 : 1;
    }
    return scene;
}

// A tone of the given pitch and length, stereo at 44100 Hz, fading out over its last tenth.
kubhost::PcmSound Tone(double hertz, double seconds)
{
    kubhost::PcmSound sound;
    const int frames = int(seconds * sound.rate);
    for (int i = 0; i < frames; ++i) {
        const double fade = std::min(1.0, 10.0 * (frames - i) / frames);
        const int16_t s = int16_t(12000 * fade * std::sin(6.283185307 * hertz * i / sound.rate));
        sound.samples.push_back(s);
        sound.samples.push_back(s);
    }
    return sound;
}

// A piece of furniture in a file of its own: boxes of one material around its own origin, faces turned outwards.
KubScene Furniture(const char* name, const std::vector<Box>& boxes, uint32_t colour)
{
    SceneBuilder s;
    s.outward = true;
    s.Model(name, boxes, s.Material(name, colour));
    return s.scene;
}

KubScene Chair()
{
    return Furniture("furn_chair", {{-20, 0, -20, 20, 45, 20}, {-20, 45, 14, 20, 90, 20}}, 0xFF2E8B57);
}

KubScene Table()
{
    return Furniture("furn_table",
                     {{-60, 71, -40, 60, 75, 40},
                      {-60, 0, -40, -54, 71, -34},
                      {54, 0, -40, 60, 71, -34},
                      {-60, 0, 34, -54, 71, 40},
                      {54, 0, 34, 60, 71, 40}},
                     0xFF8B4513);
}

KubScene Window()
{
    return Furniture("wnd_window",
                     {{-50, 0, -5, 50, 8, 5},
                      {-50, 112, -5, 50, 120, 5},
                      {-50, 8, -5, -42, 112, 5},
                      {42, 8, -5, 50, 112, 5}},
                     0xFFF4F4F4);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kub_sample_scene FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    mkdir(folder.c_str(), 0755);
    mkdir((folder + "textures").c_str(), 0755);
    if (!kubwriter::WriteFile(folder + "room.kub", SampleInterior(false).File()) ||
        !kubwriter::WriteFile(folder + "linked.kub", SampleInterior(true).File()) ||
        !kubwriter::WriteFile(folder + "furn_chair.kub", Chair().File()) ||
        !kubwriter::WriteFile(folder + "furn_table.kub", Table().File()) ||
        !kubwriter::WriteFile(folder + "wnd_window.kub", Window().File()) ||
        !kubhost::WritePng(folder + "textures/planks.png", Planks()) ||
        !kubhost::WritePng(folder + "floor_planks.png", Planks()) ||
        !kubhost::WritePng(folder + "wall_paper.png", Paint(64, WallPaper)) ||
        !kubhost::WritePng(folder + "ceiling_plaster.png", Paint(64, Plaster)) || !WriteRoomPackage(folder) ||
        !WriteText(folder + "demo_room.orv", kDemoDocument) ||
        !kubwriter::WriteFile(folder + "sounding.kub", SoundingInterior().File()) ||
        !kubhost::WriteWav(folder + "chime.wav", Tone(880, 0.3)) || !kubhost::WriteWav(folder + "knock.wav", Tone(220, 0.2))) {
        std::fprintf(stderr, "kub_sample_scene: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
