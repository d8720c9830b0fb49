// The picture in the desktop window: where each screen pixel lands at each
// scale and in a letterboxed window, in both modes, and back again.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/picture.h"

namespace {

constexpr uint32_t UNTOUCHED = 0xDEADBEEF;

struct Window {
    int ww, wh, scale, ox, oy;
};
constexpr Window WINDOWS[] = {
    {640, 480, 1, 0, 0}, {1280, 960, 2, 0, 0}, {1400, 1000, 2, 60, 20}, {2560, 1600, 3, 320, 80},
};

// A screen whose every pixel tells where it is.
struct Screen {
    int w, h;
    std::vector<uint8_t> pix;
    uint8_t rgb[16][3];
    Colours32 c;
    PlatFrame frame() const { return {w, h, pix.data(), rgb, false, 0, 0, true, 0, nullptr}; }
};

Screen pattern(int h) {
    Screen s{640, h, std::vector<uint8_t>(size_t(640) * size_t(h)), {}, {}};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < 640; x++) s.pix[size_t(y) * 640 + size_t(x)] = uint8_t((x + 3 * y) % 16);
    for (int i = 0; i < 16; i++) s.c.pal[i] = uint32_t(i) + 1;
    return s;
}

TEST(Picture, EachScreenPixelLandsWhereItsPointerComesBack) {
    for (int h : {480, 350})
        for (const Window& win : WINDOWS) {
            Screen s = pattern(h);
            std::vector<uint32_t> px(size_t(win.ww) * size_t(win.wh), UNTOUCHED);
            Picture p{};
            picture_layout(p, px.data(), win.ww, win.ww, win.wh, 640, h);
            EXPECT_EQ(p.scale, win.scale);
            EXPECT_EQ(p.ox, win.ox);
            EXPECT_EQ(p.oy, win.oy);
            PlatRect d = picture_draw(p, s.frame(), {0, 0, 640, h}, s.c);
            EXPECT_EQ(d.x, win.ox);
            EXPECT_EQ(d.y, win.oy);
            EXPECT_EQ(d.w, 640 * win.scale);
            EXPECT_EQ(d.h, 480 * win.scale);
            for (int y = 0; y < h; y++)
                for (int x = 0; x < 640; x++) {
                    int wx = picture_wx(p, x), wy = picture_wy(p, y);
                    ASSERT_EQ(px[size_t(wy) * size_t(win.ww) + size_t(wx)], uint32_t((x + 3 * y) % 16) + 1);
                    ASSERT_EQ(picture_x(p, wx), x);
                    ASSERT_EQ(picture_y(p, wy), y);
                }
            // Every window pixel of the picture is drawn, and only those.
            for (int wy = 0; wy < win.wh; wy++)
                for (int wx = 0; wx < win.ww; wx++) {
                    bool inside = wx >= win.ox && wx < win.ox + 640 * win.scale && wy >= win.oy && wy < win.oy + 480 * win.scale;
                    uint32_t v = px[size_t(wy) * size_t(win.ww) + size_t(wx)];
                    ASSERT_EQ(v != UNTOUCHED, inside) << wx << "," << wy;
                    if (!inside) continue;
                    // The pixel shown is the one the pointer there reads.
                    ASSERT_EQ(v, uint32_t((picture_x(p, wx) + 3 * picture_y(p, wy)) % 16) + 1);
                }
        }
}

TEST(Picture, TheRowsOfTheShortModeShareThePictureEvenly) {
    std::vector<uint32_t> px(size_t(640) * 480);
    Picture p{};
    picture_layout(p, px.data(), 640, 640, 480, 640, 350);
    for (int y = 0; y < 350; y++) {
        int rows = p.top[size_t(y) + 1] - p.top[size_t(y)];
        ASSERT_TRUE(rows == 1 || rows == 2) << y;
    }
}

TEST(Picture, APointerOutsideThePictureStaysOnItsEdge) {
    std::vector<uint32_t> px(size_t(1400) * 1000);
    Picture p{};
    picture_layout(p, px.data(), 1400, 1400, 1000, 640, 480);
    EXPECT_EQ(picture_x(p, 0), 0);
    EXPECT_EQ(picture_x(p, 59), 0);
    EXPECT_EQ(picture_x(p, 1399), 639);
    EXPECT_EQ(picture_y(p, 0), 0);
    EXPECT_EQ(picture_y(p, 999), 479);
}

// A part lands where it lies and no further, clipped by a window smaller
// than the picture (a window manager may give less than the minimum size).
TEST(Picture, APartIsDrawnWhereItLiesAndNoFurther) {
    struct Case {
        int ww, wh;
        PlatRect part, drawn;
    } cases[] = {
        {1280, 960, {100, 50, 8, 16}, {200, 100, 16, 32}},
        {600, 400, {0, 0, 640, 480}, {0, 0, 600, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ww << "x" << c.wh << " window, part at " << c.part.x << "," << c.part.y);
        Screen s = pattern(480);
        std::vector<uint32_t> px(size_t(c.ww) * size_t(c.wh), UNTOUCHED);
        Picture p{};
        picture_layout(p, px.data(), c.ww, c.ww, c.wh, 640, 480);
        PlatRect d = picture_draw(p, s.frame(), c.part, s.c);
        EXPECT_EQ(d.x, c.drawn.x);
        EXPECT_EQ(d.y, c.drawn.y);
        EXPECT_EQ(d.w, c.drawn.w);
        EXPECT_EQ(d.h, c.drawn.h);
        int drawn = 0;
        for (int wy = 0; wy < c.wh; wy++)
            for (int wx = 0; wx < c.ww; wx++) {
                uint32_t v = px[size_t(wy) * size_t(c.ww) + size_t(wx)];
                if (v == UNTOUCHED) continue;
                drawn++;
                ASSERT_EQ(v, uint32_t((picture_x(p, wx) + 3 * picture_y(p, wy)) % 16) + 1);
            }
        EXPECT_EQ(drawn, c.drawn.w * c.drawn.h);
    }
}

// Rows kept for the caption band: the scale leaves room for them below the
// picture, and picture and band are centred together.
TEST(Picture, RowsKeptBelowThePictureLowerItsScaleWhereThereIsNoRoom) {
    struct Case {
        int ww, wh, scale, ox, oy;
    } cases[] = {
        {640, 540, 1, 0, 0},          // a window grown by the band
        {1280, 1080, 2, 0, 0},
        {1920, 1080, 2, 320, 0},      // a full screen
        {1920, 1440, 2, 320, 180},    // 3 without the band, 2 with it
        {1000, 600, 1, 180, 30},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> px(size_t(c.ww) * size_t(c.wh));
        Picture p{};
        picture_layout(p, px.data(), c.ww, c.ww, c.wh, 640, 480, 60);
        EXPECT_EQ(p.scale, c.scale) << c.ww << "x" << c.wh;
        EXPECT_EQ(p.ox, c.ox) << c.ww << "x" << c.wh;
        EXPECT_EQ(p.oy, c.oy) << c.ww << "x" << c.wh;
        EXPECT_LE(p.oy + (480 + 60) * p.scale, c.wh) << "the band fits below";
    }
}

}  // namespace
