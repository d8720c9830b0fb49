/*
 * Decodes the built-in PNG in memory with libpng and hands the pixels to SDL as the window's icon.
 */
#include "platform/sdl/window_icon.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "window_icon_png.h"  // WINDOW_ICON_PNG, made by the build from the packaged icon

void set_window_icon(SDL_Window* win) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, WINDOW_ICON_PNG, sizeof WINDOW_ICON_PNG)) return;
    // Set between the two libpng calls, so that the pixels come out as R, G, B, A bytes, as the
    // surface expects.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return;
    // The surface borrows the pixels: the vector must outlive it.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), int(image.width), int(image.height), 32,
                                                           int(PNG_IMAGE_ROW_STRIDE(image)), SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(win, icon);
    SDL_FreeSurface(icon);
}
