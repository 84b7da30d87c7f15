// A renderer that draws nothing and records every call as "name(arg,arg,...)", in order. Deleting it raises
// the counter the test handed in, so a test can tell how often the player deleted its renderer.
#pragma once

#include <string>
#include <vector>

#include "CallRecorder.h"
#include "MathTypes.h"
#include "ThreeDLib.h"

class FakeThreeDLib : public ThreeDLib, public CallRecorder
{
public:
    explicit FakeThreeDLib(int* deletions = nullptr) : deletions(deletions) {}
    ~FakeThreeDLib() override
    {
        if (deletions) ++*deletions;
    }

    int* deletions;

    int32_t init(const PluginWindow* window) override
    {
        Record("init", window);
        return 0;
    }
    void updateWindow(const PluginWindow* window) override { Record("updateWindow", window); }
    int32_t rebuild() override
    {
        Record("rebuild");
        return 0;
    }
    void reset() override { Record("reset"); }
    int32_t done() override
    {
        Record("done");
        return 0;
    }
    void background(float red, float green, float blue) override { Record("background", red, green, blue); }
    void background(uint32_t textureName) override { Record("background", textureName); }
    int32_t isbkimage() override
    {
        Record("isbkimage");
        return 0;
    }
    void splash(uint32_t textureName) override { Record("splash", textureName); }
    void event() override { Record("event"); }
    int32_t clear(uint32_t flags) override
    {
        Record("clear", flags);
        return 0;
    }
    int32_t swap() override
    {
        Record("swap");
        return 0;
    }
    float getMinZ() override
    {
        Record("getMinZ");
        return 0.0f;
    }
    float getMaxZ() override
    {
        Record("getMaxZ");
        return 0.0f;
    }
    int32_t matrixMode(tdlMatrixMode mode) override
    {
        Record("matrixMode", mode);
        return 0;
    }
    int32_t loadMatrix(const float* matrix) override
    {
        Record("loadMatrix", matrix);
        return 0;
    }
    int32_t multMatrix(const float* matrix) override
    {
        Record("multMatrix", matrix);
        return 0;
    }
    int32_t loadIdentity() override
    {
        Record("loadIdentity");
        return 0;
    }
    int32_t pushMatrix() override
    {
        Record("pushMatrix");
        return 0;
    }
    int32_t popMatrix() override
    {
        Record("popMatrix");
        return 0;
    }
    int32_t setView(const float* matrix) override
    {
        Record("setView", matrix);
        return 0;
    }
    int32_t setWorld(const float* matrix) override
    {
        Record("setWorld", matrix);
        return 0;
    }
    int32_t setProjection(const float* matrix) override
    {
        Record("setProjection", matrix);
        return 0;
    }
    int32_t getProjection(float* matrix) override
    {
        Record("getProjection", matrix);
        return 0;
    }
    int32_t setViewport(int32_t x, int32_t y, int32_t width, int32_t height) override
    {
        Record("setViewport", x, y, width, height);
        return 0;
    }
    void getViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) override
    {
        Record("getViewport", x, y, width, height);
    }
    int32_t setViewAngle(float degrees) override
    {
        Record("setViewAngle", degrees);
        return 0;
    }
    void setPers(float& angle, float& aspect, float& nearZ, float& farZ) override
    {
        Record("setPers", angle, aspect, nearZ, farZ);
    }
    void getPers(float& angle, float& aspect, float& nearZ, float& farZ) override
    {
        Record("getPers", angle, aspect, nearZ, farZ);
    }
    void setZoom(float factor) override { Record("setZoom", factor); }
    void setPrjMode(long mode) override { Record("setPrjMode", mode); }
    long getPrjMode() override
    {
        Record("getPrjMode");
        return 0;
    }
    void setFloorCeiling(float floorY, float ceilingY) override { Record("setFloorCeiling", floorY, ceilingY); }
    void setReference(float distance) override { Record("setReference", distance); }
    int32_t getMaxLights() override
    {
        Record("getMaxLights");
        return 0;
    }
    int32_t sceneAmbient(float red, float green, float blue, float alpha) override
    {
        Record("sceneAmbient", red, green, blue, alpha);
        return 0;
    }
    int32_t materialDiffuse(float red, float green, float blue, float alpha) override
    {
        Record("materialDiffuse", red, green, blue, alpha);
        return 0;
    }
    int32_t materialSpecular(float red, float green, float blue, float alpha) override
    {
        Record("materialSpecular", red, green, blue, alpha);
        return 0;
    }
    int32_t materialEmissive(float red, float green, float blue, float alpha) override
    {
        Record("materialEmissive", red, green, blue, alpha);
        return 0;
    }
    int32_t materialAmbient(float red, float green, float blue, float alpha) override
    {
        Record("materialAmbient", red, green, blue, alpha);
        return 0;
    }
    int32_t materialGloss(float exponent) override
    {
        Record("materialGloss", exponent);
        return 0;
    }
    int32_t materialPower(float exponent) override
    {
        Record("materialPower", exponent);
        return 0;
    }
    int32_t materialQuality(float quality) override
    {
        Record("materialQuality", quality);
        return 0;
    }
    int32_t materialBrightness(float factor) override
    {
        Record("materialBrightness", factor);
        return 0;
    }
    void genTextures(int32_t count, uint32_t* names) override { Record("genTextures", count, names); }
    void deleteTextures(int32_t count, const uint32_t* names) override { Record("deleteTextures", count, names); }
    void bindTexture(uint32_t name) override { Record("bindTexture", name); }
    void bindTextureEx(uint32_t base, uint32_t lightMap, uint32_t bump, uint32_t specular) override
    {
        Record("bindTextureEx", base, lightMap, bump, specular);
    }
    int32_t texImage(CBitmap* bitmap, uint32_t linear) override
    {
        Record("texImage", bitmap, linear);
        return 0;
    }
    int32_t getMaxTexSize() override
    {
        Record("getMaxTexSize");
        return 0;
    }
    int32_t blendEnable(uint32_t on) override
    {
        Record("blendEnable", on);
        return 0;
    }
    int32_t blendFunc(tdlBlend source, tdlBlend destination) override
    {
        Record("blendFunc", source, destination);
        return 0;
    }
    int32_t alphaTestEnable(uint32_t on) override
    {
        Record("alphaTestEnable", on);
        return 0;
    }
    int32_t alphaFunc(tdlCmpFunc function, int32_t reference) override
    {
        Record("alphaFunc", function, reference);
        return 0;
    }
    int32_t depthTestEnable(uint32_t on) override
    {
        Record("depthTestEnable", on);
        return 0;
    }
    int32_t depthFunc(tdlCmpFunc function) override
    {
        Record("depthFunc", function);
        return 0;
    }
    int32_t depthMask(uint32_t on) override
    {
        Record("depthMask", on);
        return 0;
    }
    int32_t lightEnable(uint32_t on) override
    {
        Record("lightEnable", on);
        return 0;
    }
    int32_t callList(void* displayList, uint32_t renderMode, uint32_t pass, int32_t style) override
    {
        Record("callList", displayList, renderMode, pass, style);
        return 0;
    }
    int32_t drawWithoutVBO(void* displayList, uint32_t renderMode, uint32_t pass) override
    {
        Record("drawWithoutVBO", displayList, renderMode, pass);
        return 0;
    }
    int32_t drawWithVBO(void* displayList, uint32_t renderMode, uint32_t pass) override
    {
        Record("drawWithVBO", displayList, renderMode, pass);
        return 0;
    }
    void deleteVBO(void* displayList, uint32_t mask) override { Record("deleteVBO", displayList, mask); }
    int32_t line(float x1, float y1, float x2, float y2, uint32_t argb, float width) override
    {
        Record("line", x1, y1, x2, y2, argb, width);
        return 0;
    }
    void checkSelection() override { Record("checkSelection"); }
    bool pick(int32_t x, int32_t y, void* displayList, float* depth, uint32_t wide) override
    {
        Record("pick", x, y, displayList, depth, wide);
        return false;
    }
    void project(float* x, float* y, float* z) override { Record("project", x, y, z); }
    void unProject(float* x, float* y, float* z) override { Record("unProject", x, y, z); }
    void setDC(void* drawable) override { Record("setDC", drawable); }
    void* getDC() override
    {
        Record("getDC");
        return nullptr;
    }
    int32_t releaseDC(void* drawable) override
    {
        Record("releaseDC", drawable);
        return 0;
    }
    int32_t enable(uint32_t capability) override
    {
        Record("enable", capability);
        return 0;
    }
    int32_t disable(uint32_t capability) override
    {
        Record("disable", capability);
        return 0;
    }
    int32_t texgen(uint32_t coordinate, uint32_t parameterName, int32_t value) override
    {
        Record("texgen", coordinate, parameterName, value);
        return 0;
    }
    int32_t accum(uint32_t operation, float value) override
    {
        Record("accum", operation, value);
        return 0;
    }
    int32_t clearAccum(float red, float green, float blue, float alpha) override
    {
        Record("clearAccum", red, green, blue, alpha);
        return 0;
    }
    int32_t jitter(float dx, float dy) override
    {
        Record("jitter", dx, dy);
        return 0;
    }
    int32_t setContext(void* context) override
    {
        Record("setContext", context);
        return 0;
    }
    void* getContext() override
    {
        Record("getContext");
        return nullptr;
    }
    int32_t setCurrent(int32_t target) override
    {
        Record("setCurrent", target);
        return 1;
    }
    void* getCurrent() override
    {
        Record("getCurrent");
        return nullptr;
    }
    int32_t updateContext() override
    {
        Record("updateContext");
        return 0;
    }
    int32_t setBufferPos(int32_t x, int32_t y, int32_t width, int32_t height) override
    {
        Record("setBufferPos", x, y, width, height);
        return 0;
    }
    int32_t getCaps(tdlCaps index) override
    {
        Record("getCaps", index);
        return 0;
    }
    int32_t isGeneric() override
    {
        Record("isGeneric");
        return 0;
    }
    int32_t isSSAA() override
    {
        Record("isSSAA");
        return 0;
    }
    int32_t getBPP() override
    {
        Record("getBPP");
        return 0;
    }
    void enableAntialias(int32_t passes) override { Record("enableAntialias", passes); }
    void setGamma(float factor) override { Record("setGamma", factor); }
    float getGamma() override
    {
        Record("getGamma");
        return 0.0f;
    }
    int32_t isFullScreen() override
    {
        Record("isFullScreen");
        return 0;
    }
    void setTurbo(uint32_t on) override { Record("setTurbo", on); }
    int32_t getTurbo() override
    {
        Record("getTurbo");
        return 0;
    }
    int32_t isVBO() override
    {
        Record("isVBO");
        return 0;
    }
    void setHAL(uint32_t on) override { Record("setHAL", on); }
    int32_t getHAL() override
    {
        Record("getHAL");
        return 0;
    }
    void setSelection(uint32_t on) override { Record("setSelection", on); }
    int32_t getSelection() override
    {
        Record("getSelection");
        return 0;
    }
    void setEdgeDraw(uint32_t on) override { Record("setEdgeDraw", on); }
    void setEdgeColor(float red, float green, float blue) override { Record("setEdgeColor", red, green, blue); }
    uint32_t isLayout() override
    {
        Record("isLayout");
        return 0;
    }
    void makeLayout(float centerX, float centerY, float centerZ, float extent) override
    {
        Record("makeLayout", centerX, centerY, centerZ, extent);
    }
    void showLayout() override { Record("showLayout"); }
    void renderToMemory(int32_t width, int32_t height, uint8_t* rgba, TileCallback callback, void* userData) override
    {
        Record("renderToMemory", width, height, rgba, callback, userData);
    }
    void sethdbguv(float uLow, float vLow, float uHigh, float vHigh) override
    {
        Record("sethdbguv", uLow, vLow, uHigh, vHigh);
    }
    int32_t hasBump() override
    {
        Record("hasBump");
        return 0;
    }
    void normalizemap(uint32_t textureName) override { Record("normalizemap", textureName); }
    bool hasStereoPixelFormat(void* drawable) override
    {
        Record("hasStereoPixelFormat", drawable);
        return false;
    }
    void setQuadBuffer(uint32_t on) override { Record("setQuadBuffer", on); }
    int32_t hasEdgeClamp() override
    {
        Record("hasEdgeClamp");
        return 0;
    }
    int32_t isRadeon() override
    {
        Record("isRadeon");
        return 0;
    }
    void initsize(const uint8_t* rgba) override { Record("initsize", rgba); }
    void startsize(const uint8_t* rgba) override { Record("startsize", rgba); }
    void endsize() override { Record("endsize"); }
    int32_t isMSAA() override
    {
        Record("isMSAA");
        return 0;
    }
    void resolve() override { Record("resolve"); }
    std::shared_ptr<GpuNameDeleter> gpuNameDeleter() override
    {
        Record("gpuNameDeleter");
        return nullptr;
    }
};
