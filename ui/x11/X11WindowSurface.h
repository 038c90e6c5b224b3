#pragma once

#include "ui/DrawingSurface.h"

#include <QRect>
#include <QRegion>
#include <QRgb>
#include <QWindow>
#include <cstdint>
#include <memory>
#include <optional>

class QImage;
struct xcb_connection_t;

namespace qor {

// The drawing surface on X: draws straight on a window's native X11 surface and sends what it
// draws to the X server at once.
class X11WindowSurface : public DrawingSurface {
public:
    // Nothing when the window is not on an X server or is scaled (its device pixels are not its
    // logical ones).
    static std::unique_ptr<X11WindowSurface> open(QWindow& window);
    ~X11WindowSurface() override;
    X11WindowSurface(const X11WindowSurface&) = delete;
    X11WindowSurface& operator=(const X11WindowSurface&) = delete;

    void fill(QRgb colour, const QRect* rectangles, int count) override;
    bool put(const QImage& image, QPoint origin, const QRegion& region) override;
    void setBackground(std::optional<QRgb> colour) override;

private:
    struct Layout {
        std::uint32_t redMask, greenMask, blueMask;
        // A window of depth 32 takes its alpha in the bits no colour channel uses.
        std::uint32_t alphaBits;
        std::uint8_t depth;
        // Pixels of 32 bits, least significant byte first, red, green and blue in the low three
        // bytes: a 32-bit RGB image's scan lines as they are.
        bool takesRgb32;
    };
    X11WindowSurface(xcb_connection_t* connection, std::uint32_t window, std::uint32_t gc,
                     const Layout& layout);
    std::uint32_t pixelOf(QRgb colour) const;

    xcb_connection_t* connection;
    std::uint32_t target;
    std::uint32_t gc;
    Layout layout;
    // The GC's foreground, and the colour it was made from.
    std::uint32_t foreground = 0;
    QRgb foregroundColour = 0;
    bool foregroundSet = false;
};

} // namespace qor
