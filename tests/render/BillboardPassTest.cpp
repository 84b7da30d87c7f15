// Billboards and route particles drawn for real: a billboard shows its full face from any direction about the
// vertical axis and cuts out its transparent pixels; a playing route particle's trail grows along its route with
// the ticks, brightening towards its head.
#include "ShadowPassScene.h"

namespace
{

constexpr int32_t kWidth = 200, kHeight = 150;

bool White(Rgba c)
{
    return c.r > 200 && c.g > 200 && c.b > 200;
}

class BillboardPassTest : public OffscreenGLTest
{
protected:
    void SetUp() override { ASSERT_TRUE(Make(kWidth, kHeight)); }

    void MakePlayer()
    {
        player = std::make_unique<PassPlayer>(gl());
        player->draw.drawPass = 2;
    }

    kubBillboard* AddBillboard(_D3DVECTOR at, float scale = 1.0f)
    {
        kubBillboard* b = player->objects.AddBillboard(0, int32_t(player->objects.nextSlot));
        D3DXMatrixScaling(&b->localMatrix, scale, scale, scale);
        b->localMatrix._41 = at.x, b->localMatrix._42 = at.y, b->localMatrix._43 = at.z;
        return b;
    }

    // Pixels on the row through the point's pixel that pass test.
    int32_t RowCount(const PixelImage& image, _D3DVECTOR point, bool (*test)(Rgba))
    {
        const Pixel p = PixelOf(gl(), point);
        return image.Count(0, p.y, kWidth, p.y + 1, test);
    }

    std::unique_ptr<PassPlayer> player;
};

// ---- Billboards ---------------------------------------------------------------------------------------------------

TEST_P(BillboardPassTest, BillboardFacesTheCameraFromEveryDirection)
{
    struct Case {
        const char* name;
        _D3DVECTOR eye;
        float yaw;
        float scale;
    };
    // Every camera stands 200 units from the billboard at (0, 0, 100).
    const Case cases[] = {
        {"from the front", {0, 0, -100}, 0, 1},
        {"from the right", {200, 0, 100}, -90, 1},
        {"from a diagonal", {-141.42f, 0, -41.42f}, 45, 1},
        {"scaled twice", {0, 0, -100}, 0, 2},
    };
    int32_t frontWidth = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakePlayer();
        AddBillboard({0, 0, 100}, c.scale);
        player->scene.unitScale = 0.5f; // 50 units each side times 0.5: 50 units wide at scale 1
        LookFrom(*player, c.eye, 0, c.yaw);
        gl().setCurrent(0);
        gl().clear(1);
        player->DrawBillboards();
        const PixelImage image = fx->Present();
        // The width the projection gives a 50-unit square facing this camera, centred on the billboard.
        const Pixel left = PixelOf(gl(), {-25.0f * c.scale, 0, 100}), right = PixelOf(gl(), {25.0f * c.scale, 0, 100});
        const int32_t width = RowCount(image, {0, 0, 100}, White);
        if (c.yaw == 0) {
            EXPECT_NEAR(width, right.x - left.x, 2) << "full width";
        }
        if (frontWidth == 0) frontWidth = width;
        EXPECT_NEAR(width, frontWidth * c.scale, 2 * c.scale) << "the same face from every side";
    }
}

TEST_P(BillboardPassTest, TransparentPixelsCutOutAndFirstShadowHalfDrawsNothing)
{
    MakePlayer();
    kubBillboard* b = AddBillboard({0, 0, 100});
    // Left half of the picture transparent, right half opaque white.
    std::vector<uint8_t> rgba(4 * 4 * 4, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            rgba[(y * 4 + x) * 4 + 3] = 0;
    Texture picture;
    picture.GenPages(1);
    picture.pages[0].textureName = MakeTexture(4, 4, rgba);
    b->texture = &picture;
    player->scene.unitScale = 0.5f;
    LookFrom(*player, {0, 0, -100}, 0);

    gl().setCurrent(0);
    gl().clear(1);
    player->DrawBillboards();
    PixelImage image = fx->Present();
    const Pixel centre = PixelOf(gl(), {0, 0, 100});
    const Pixel left = PixelOf(gl(), {-15, 0, 100}), right = PixelOf(gl(), {15, 0, 100});
    const Rgba l = image.At(left.x, centre.y), r = image.At(right.x, centre.y);
    EXPECT_NE(White(l), White(r)) << "one half cut out: " << Describe(l) << " " << Describe(r);
    EXPECT_LT(std::min(Brightness(l), Brightness(r)), 30) << "the cut-out half shows the background";

    // Billboards are left out of the first half of a shadowed frame, so shadows never darken them.
    player->draw.drawPass = 1;
    gl().setCurrent(0);
    gl().clear(1);
    player->DrawBillboards();
    image = fx->Present();
    EXPECT_EQ(image.Count(0, 0, kWidth, kHeight, White), 0);
    b->texture = nullptr;
    const GLuint name = picture.pages[0].textureName;
    glDeleteTextures(1, &name);
    picture.pages[0].textureName = 0;
}

// ---- Route particles ----------------------------------------------------------------------------------------------

class ParticleRig
{
public:
    // One route of pointCount points 20 units apart along x, centred, in front of a camera at z = -200.
    ParticleRig(CQenPlyr& p, uint32_t pointCount, uint32_t routes = 1) : player(p)
    {
        particle = p.objects.AddParticle(0, int32_t(p.objects.nextSlot));
        PARTICLE_DATA& d = particle->particle;
        d.routes = std::make_unique<RouteEntry[]>(routes);
        d.routeCount = routes;
        d.routePointCount = pointCount;
        d.spriteSize = 12;
        for (uint32_t r = 0; r < routes; ++r) {
            d.routes[r].points = std::make_unique<_D3DVECTOR[]>(pointCount);
            for (uint32_t i = 0; i < pointCount; ++i)
                d.routes[r].points[i] = {-90.0f + 20.0f * float(i), 30.0f * float(r), 0};
        }
        LookFrom(p, {0, 0, -200}, 0);
    }

    // One tick of playback: the animation advances the particle's counter.
    void Tick(uint32_t frame) { player.PlayObjectFrame(particle, frame); }

    CQenPlyr& player;
    kubParticle* particle = nullptr;
};

bool Lit(Rgba c)
{
    return Brightness(c) > 60;
}

// The rightmost lit pixel on the route's row; -1 when none.
int32_t Head(const PixelImage& image, int32_t row)
{
    for (int32_t x = image.Width() - 1; x >= 0; --x)
        if (Lit(image.At(x, row))) return x;
    return -1;
}

TEST_P(BillboardPassTest, ParticlesMoveAlongTheRouteOverTicks)
{
    MakePlayer();
    ParticleRig rig(*player, 10);
    const int32_t row = PixelOf(gl(), {0, 0, 0}).y;
    int32_t previous = -1;
    for (uint32_t tick = 1; tick <= 6; ++tick) {
        rig.Tick(tick);
        ASSERT_EQ(rig.particle->particle.frameCounter, tick);
        gl().setCurrent(0);
        gl().clear(1);
        player->DrawParticle();
        const PixelImage image = fx->Present();
        const int32_t head = Head(image, row);
        // Odd counts sit on the points, even ones half-way to the next: the head is at point (tick - 1), plus half
        // a step on even ticks.
        const float along = -90.0f + 20.0f * float(tick - 1) + (tick % 2 == 0 ? 10.0f : 0.0f);
        const Pixel expected = PixelOf(gl(), {along, 0, 0});
        const Pixel halfSprite = PixelOf(gl(), {along + 6, 0, 0});
        EXPECT_NEAR(head, halfSprite.x, 2) << "tick " << tick << " head at " << expected.x;
        EXPECT_GT(head, previous) << "tick " << tick;
        previous = head;
    }
}

TEST_P(BillboardPassTest, TrailBrightensTowardsItsHead)
{
    MakePlayer();
    ParticleRig rig(*player, 10);
    rig.particle->particle.frameCounter = 9; // odd: every sprite on its point
    rig.particle->particle.playedRoutes = 1;
    gl().setCurrent(0);
    gl().clear(1);
    player->DrawParticle();
    const PixelImage image = fx->Present();
    const Pixel first = PixelOf(gl(), {-90, 0, 0}), ninth = PixelOf(gl(), {70, 0, 0}),
                tenth = PixelOf(gl(), {90, 0, 0});
    EXPECT_TRUE(NearColour(image.At(first.x, first.y), 93, 234, 255, 3)) << Describe(image.At(first.x, first.y));
    // The ninth sprite: each channel 0.8 more, clamped.
    EXPECT_TRUE(NearColour(image.At(ninth.x, ninth.y), 255, 255, 255, 3)) << Describe(image.At(ninth.x, ninth.y));
    EXPECT_FALSE(Lit(image.At(tenth.x, tenth.y))) << "the tenth point is not reached yet";
}

TEST_P(BillboardPassTest, ParticleEdgeCasesDrawSafely)
{
    struct Case {
        const char* name;
        uint32_t points;
        uint32_t counter;
        uint32_t played;
        int32_t lit; // sprites expected: 0 none, 1 some
    };
    const Case cases[] = {
        {"one point, even count: no direction to follow", 1, 0, 1, 0},
        {"one point, odd count", 1, 1, 1, 1},
        {"count past the route wraps to nothing", 4, 6, 1, 0},
        {"count at the route's end draws the whole trail", 4, 4, 1, 1},
        {"not playing", 4, 3, 0, 0},
        {"no points per route", 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakePlayer();
        ParticleRig rig(*player, c.points);
        rig.particle->particle.frameCounter = c.counter;
        rig.particle->particle.playedRoutes = c.played;
        gl().setCurrent(0);
        gl().clear(1);
        player->DrawParticle();
        const PixelImage image = fx->Present();
        const int32_t lit = image.Count(0, 0, kWidth, kHeight, Lit);
        EXPECT_EQ(lit > 0, c.lit > 0) << lit << " pixels";
        if (c.points == 4 && c.counter == 6) {
            EXPECT_EQ(rig.particle->particle.frameCounter, 0u);
        }
    }
}

TEST_P(BillboardPassTest, EveryRouteGetsItsTrail)
{
    MakePlayer();
    ParticleRig rig(*player, 5, 2);
    rig.particle->particle.frameCounter = 3;
    rig.particle->particle.playedRoutes = 2;
    rig.particle->particle.routes[1].points.reset(); // a route whose file never came
    gl().setCurrent(0);
    gl().clear(1);
    player->DrawParticle();
    const PixelImage image = fx->Present();
    EXPECT_GT(Head(image, PixelOf(gl(), {0, 0, 0}).y), 0);
    EXPECT_EQ(Head(image, PixelOf(gl(), {0, 30, 0}).y), -1);
}

} // namespace

INSTANTIATE_FRAMEBUFFER_SUITE(BillboardPassTest);
