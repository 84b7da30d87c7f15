// The OpenGL renderer that also records, as "name(arg,...)" in call order, the calls the player's frame makes to
// steer it: frame, accumulation, blending, depth writes, mesh drawing, materials, textures, mini-map and gamma. It
// draws for real, so a test can check pixels and call order of the same frame.
//
// A mesh is recorded by its corner count, so a test tells its meshes apart by giving them different sizes.
// Header-only: only test programs that link the player include it.
#pragma once

#include "Attribute.h"
#include "CallRecorder.h"
#include "OffscreenGL.h"

#include <cstdint>
#include <string>
#include <vector>

class RecordingRenderer : public ThreeDLibGLWithoutFramebuffers, public CallRecorder
{
public:
    // framebuffers: draw through the multisampled frame buffers (no accumulation there) or into the window.
    explicit RecordingRenderer(bool framebuffers) : framebuffers(framebuffers) {}

    // What the test wants answered instead of the truth.
    bool stereoPixelFormat = false; // hasStereoPixelFormat
    bool refuseCurrent = false;     // setCurrent fails
    bool recording = true;          // false: draw only, as a benchmark wants

    // Calls of name, without recording them again.
    size_t Count(const std::string& name) const { return CallsOf(name).size(); }

    int32_t setCurrent(int32_t target) override
    {
        if (refuseCurrent) return 0;
        return ThreeDLibGL::setCurrent(target);
    }
    void holdFramebuffers(int32_t hold) override
    {
        Note("holdFramebuffers", hold);
        ThreeDLibGL::holdFramebuffers(hold);
    }
    int32_t clear(uint32_t flags) override
    {
        Note("clear", flags);
        return ThreeDLibGL::clear(flags);
    }
    int32_t swap() override
    {
        Note("swap");
        return ThreeDLibGL::swap();
    }
    void resolve() override
    {
        Note("resolve");
        ThreeDLibGL::resolve();
    }
    int32_t jitter(float dx, float dy) override
    {
        Note("jitter", dx, dy);
        return ThreeDLibGL::jitter(dx, dy);
    }
    int32_t accum(uint32_t operation, float value) override
    {
        Note("accum", operation, value);
        return ThreeDLibGL::accum(operation, value);
    }
    int32_t blendEnable(uint32_t on) override
    {
        Note("blendEnable", on);
        return ThreeDLibGL::blendEnable(on);
    }
    int32_t blendFunc(tdlBlend source, tdlBlend destination) override
    {
        Note("blendFunc", int(source), int(destination));
        return ThreeDLibGL::blendFunc(source, destination);
    }
    int32_t depthMask(uint32_t on) override
    {
        Note("depthMask", on);
        return ThreeDLibGL::depthMask(on);
    }
    int32_t callList(void* displayList, uint32_t renderMode, uint32_t pass, int32_t style) override
    {
        const uint32_t corners = displayList ? static_cast<DISPLAYLIST*>(displayList)->cornerCount : 0;
        Note("callList", corners, style);
        return ThreeDLibGL::callList(displayList, renderMode, pass, style);
    }
    int32_t materialDiffuse(float red, float green, float blue, float alpha) override
    {
        Note("materialDiffuse", red, green, blue, alpha);
        return ThreeDLibGL::materialDiffuse(red, green, blue, alpha);
    }
    void bindTextureEx(uint32_t base, uint32_t lightMap, uint32_t bump, uint32_t specular) override
    {
        Note("bindTextureEx", base, lightMap, bump, specular);
        ThreeDLibGL::bindTextureEx(base, lightMap, bump, specular);
    }
    void makeLayout(float centerX, float centerY, float centerZ, float extent) override
    {
        Note("makeLayout", centerX, centerY, centerZ, extent);
        ThreeDLibGL::makeLayout(centerX, centerY, centerZ, extent);
    }
    void showLayout() override
    {
        Note("showLayout");
        ThreeDLibGL::showLayout();
    }
    void setGamma(float factor) override
    {
        Note("setGamma", factor);
        ThreeDLibGL::setGamma(factor);
    }
    bool hasStereoPixelFormat(void* drawable) override
    {
        return stereoPixelFormat || ThreeDLibGL::hasStereoPixelFormat(drawable);
    }

protected:
    void readCapabilityTexts(std::string& version, std::string& extensions) override
    {
        if (framebuffers)
            ThreeDLibGL::readCapabilityTexts(version, extensions);
        else
            ThreeDLibGLWithoutFramebuffers::readCapabilityTexts(version, extensions);
    }

private:
    template <class... Args> void Note(const char* name, const Args&... args)
    {
        if (recording) Record(name, args...);
    }

    bool framebuffers;
};
