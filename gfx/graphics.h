#pragma once
// The graphics surface: a software framebuffer of palette indices with the
// drawing operations the program is written against. Coordinates are pixels
// of the current mode, origin top left; end points and corners are included;
// everything is clipped at the screen edge.
#include <cstdint>

#include "gfx/damage.h"
#include "gfx/fonts/fonts.h"

constexpr int GFX_MAXW = 640;
constexpr int GFX_MAXH = 480;

// What a registered driver offers: its modes, by mode number.
struct GfxMode {
    int w, h, pages;
};
struct GfxDriver {
    int id;                       // the driver number initgraph is given
    const GfxMode* modes;         // indexed by mode number
    int count;                    // modes held
};
extern const GfxDriver EGAVGA_driver;  // driver 9: mode 1 640x350 two pages, mode 2 640x480

// Errors initgraph writes into *driver.
enum { GFX_NOT_REGISTERED = -3, GFX_BAD_MODE = -10, GFX_NO_DISPLAY = -2 };

int registerbgidriver(const GfxDriver& d);
int registerbgifont(const StrokeFont& f);
void initgraph(int* driver, int* mode, const char* path);
void closegraph();
void setactivepage(int page);
void setvisualpage(int page);
void cleardevice();
void setpalette(int index, int code);
void setrgbpalette(int reg, int r, int g, int b);
void setcolor(int color);
void setfillstyle(int pattern, int color);
void bar(int left, int top, int right, int bottom);
void rectangle(int left, int top, int right, int bottom);
void line(int x1, int y1, int x2, int y2);
void putpixel(int x, int y, int color);
int getpixel(int x, int y);
void moveto(int x, int y);
void moverel(int dx, int dy);
void lineto(int x, int y);
void linerel(int dx, int dy);
void floodfill(int x, int y, int border);
void settextstyle(int font, int direction, int size);
void settextjustify(int horiz, int vert);
void outtextxy(int x, int y, const char* s);
void outtext(const char* s);
int textwidth(const char* s);
int textheight(const char* s);

// The surface's state, one instance (gfx). Everything initgraph restores is
// in the second group.
struct Surface {
    const GfxDriver* driver;      // registered driver, or null
    const StrokeFont* font[3];    // registered stroked fonts by number (0 unused)
    int w, h, pages;              // current mode's size; 0 when closed
    int active, visual;           // page drawn on, page shown

    uint8_t pal[16];              // EGA colour code of each palette index
    uint8_t dac[64][3];           // colour registers, 0..63 a channel
    int color;                    // line and text colour
    int fill_color;               // bar and flood fill colour (solid fill)
    int fill_pattern;             // as set; only solid fill is drawn
    int cpx, cpy;                 // current position
    int text_font, text_dir, text_size;
    int hjust, vjust;             // 0 left, 1 centre, 2 right; 0 bottom, 1 centre, 2 top

    uint8_t rgb[16][3];           // the palette as shown, 0..255
    bool dirty;                   // the shown picture changed since it was last presented
    Damage changed;               // where it changed (drawing on the page shown marks it)
    uint64_t written;             // pixels written since the program began, for the figures
    uint8_t page[2][GFX_MAXW * GFX_MAXH];  // pixels, row after row
    uint8_t seen[GFX_MAXW * GFX_MAXH];     // flood fill's marks
    int stack[GFX_MAXW * GFX_MAXH];        // flood fill's pending seeds (x + y * w)
};
extern Surface gfx;

void gfx_reset();                 // program-load state: nothing registered, closed
uint8_t* gfx_page(int page);      // pixels of a page of the current mode
