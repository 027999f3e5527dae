#pragma once
// A software device on the dummy video driver, and pixel reads of what it drew.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/render/render_device.h"

namespace eng::gfx::test {

// Before any SDL call, so no test ever opens a real display.
inline const bool kDummyVideo = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return true;
}();

struct Rgba {
    int r, g, b, a;
};

// Any pixel format of 1 to 4 bytes (saved shots are 24-bit, render targets 32-bit).
inline Rgba pixel(SDL_Surface* s, int x, int y) {
    Uint32 v = 0;
    SDL_LockSurface(s);
    const int bpp = s->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * bpp;
    std::memcpy(&v, p, std::size_t(bpp));  // little-endian: the pixel's value in its low bytes
    SDL_UnlockSurface(s);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kSize = 256;
    void SetUp() override {
        device = RenderDevice::create_software(kSize, kSize);
        ASSERT_TRUE(device);
        device->begin_frame(Color::black());
    }
    // Pixel at (x, y) of the frame (call end_frame first).
    Rgba at(int x, int y) { return pixel(device->surface(), x, y); }
    bool lit(int x, int y) { return at(x, y).r > 127; }
    // Share of the pixels of [x, x+w) x [y, y+h) whose red channel is lit.
    float lit_share(int x, int y, int w, int h) {
        int n = 0;
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) n += lit(i, j) ? 1 : 0;
        }
        return float(n) / float(w * h);
    }
    std::unique_ptr<RenderDevice> device;
};

}  // namespace eng::gfx::test
