/*
 * Draws straight on an X window with core protocol requests. open finds the window's visual and
 * depth, works out how its pixels are laid out, and makes one graphics context for the window. The
 * surface then fills rectangles with that context's foreground, copies 32-bit RGB images in with
 * put-image requests, or sets the window's background. Colours become pixel values by scaling each
 * channel into its mask; on a depth-32 window the bits no colour uses are also set, as alpha.
 * Every drawing call ends with a flush, so its requests leave at once.
 */
#include "ui/x11/X11WindowSurface.h"

#include "ui/x11/DisplayServer.h"
#include "ui/x11/Xcb.h"

#include <QImage>
#include <QVarLengthArray>
#include <QWindow>
#include <algorithm>
#include <cstring>

namespace qor {

namespace {

// Walks every screen's allowed depths and each depth's visuals looking for the id. The depth of
// the list where the visual is found goes to *depth, which is left untouched when nothing matches.
const xcb_visualtype_t* findVisual(xcb_connection_t* connection, xcb_visualid_t id,
                                   std::uint8_t* depth) {
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
         xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == id) {
                    *depth = depths.data->depth;
                    return visuals.data;
                }
    return nullptr;
}

// Maps an 8-bit channel onto the mask's bits, rounding to nearest: shift is the mask's lowest set
// bit and top the mask shifted down. For mask 0xF800, shift is 11 and top 31: channel 255 gives 31
// << 11, and channel 128 gives (3968 + 127) / 255 = 16, so 16 << 11.
std::uint32_t scaled(int channel, std::uint32_t mask) {
    // An empty mask would keep the shift loop from ever ending, so it contributes no bits.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1u))
        ++shift;
    const std::uint32_t top = mask >> shift;
    return ((std::uint32_t(channel) * top + 127) / 255) << shift;
}

} // namespace

// DrawingSurface's factory on X: the surface is the X one, or nothing when open declines.
std::unique_ptr<DrawingSurface> openDrawingSurface(QWindow& window) {
    return X11WindowSurface::open(window);
}

std::unique_ptr<X11WindowSurface> X11WindowSurface::open(QWindow& window) {
    xcb_connection_t* connection = x11Connection();
    // A scaled window is declined because fill and put hand their coordinates to the X server
    // unscaled, as the window's own pixels.
    if (!connection || window.devicePixelRatio() != 1.0)
        return nullptr;
    const auto id = xcb_window_t(window.winId());
    const xcb::Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, id), nullptr));
    if (!attributes)
        return nullptr;
    std::uint8_t depth = 0;
    // The layout follows the window's own visual, found by its id among every screen's visuals.
    const xcb_visualtype_t* visual = findVisual(connection, attributes->visual, &depth);
    // pixelOf builds pixels straight from the channel masks, which needs a visual whose pixel
    // values are the colours themselves.
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
        return nullptr;
    const std::uint32_t colourBits = visual->red_mask | visual->green_mask | visual->blue_mask;
    // 1u << 32 is undefined in C++, so depth 32 writes its mask out whole; depth 24 gives
    // 0xFFFFFF.
    const std::uint32_t depthBits = depth >= 32 ? 0xFFFFFFFFu : (1u << depth) - 1;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    bool rgb32Pixels = false;
    // The pixmap format listed for the window's depth tells whether its pixels take 32 bits with
    // lines padded to 32, as a QImage's RGB32 lines are. If a depth is listed twice, the last
    // entry wins.
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats))
        if (formats.data->depth == depth)
            rgb32Pixels = formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
    // On depth 24 alphaBits is 0. takesRgb32 also needs LSB-first byte order and the masks
    // 0xFF0000, 0xFF00 and 0xFF, so an RGB32 scan line's bytes can be sent unchanged.
    const Layout layout{visual->red_mask,
                        visual->green_mask,
                        visual->blue_mask,
                        depth == 32 ? depthBits & ~colourBits : 0,
                        depth,
                        rgb32Pixels && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST &&
                            visual->red_mask == 0xFF0000u && visual->green_mask == 0xFF00u &&
                            visual->blue_mask == 0xFFu};
    // One GC, made against the window so it fits the window's depth, serves every fill and put
    // until the destructor frees it.
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    // Exposures of a fill are not wanted: a fill never copies an area.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection, gc, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    return std::unique_ptr<X11WindowSurface>(new X11WindowSurface(connection, id, gc, layout));
}

X11WindowSurface::X11WindowSurface(xcb_connection_t* connection, std::uint32_t window,
                                   std::uint32_t gc, const Layout& layout)
    : connection(connection), target(window), gc(gc), layout(layout) {}

X11WindowSurface::~X11WindowSurface() {
    xcb_free_gc(connection, gc);
}

// With the usual masks on depth 32, colour 0x80123456 becomes 0x123456 | 0xFF000000: the colour's
// own alpha is dropped and the pixel is opaque.
std::uint32_t X11WindowSurface::pixelOf(QRgb colour) const {
    // The usual 24-bit layout takes the channels as they stand: no scaling to compute.
    if (layout.redMask == 0xFF0000u && layout.greenMask == 0xFF00u && layout.blueMask == 0xFFu)
        return (colour & 0xFFFFFFu) | layout.alphaBits;
    return scaled(qRed(colour), layout.redMask) | scaled(qGreen(colour), layout.greenMask) |
           scaled(qBlue(colour), layout.blueMask) | layout.alphaBits;
}

void X11WindowSurface::fill(QRgb colour, const QRect* rectangles, int count) {
    // Runs of dots often share a colour: the pixel value and the GC's foreground stay.
    if (!foregroundSet || colour != foregroundColour) {
        const std::uint32_t pixel = pixelOf(colour);
        // Two colours can map to one pixel on a narrow visual; the GC is then left as it is, and
        // only the remembered colour changes.
        if (!foregroundSet || pixel != foreground)
            xcb_change_gc(connection, gc, XCB_GC_FOREGROUND, &pixel);
        foreground = pixel;
        foregroundColour = colour;
        foregroundSet = true;
    }
    QVarLengthArray<xcb_rectangle_t, 4> native;
    for (int i = 0; i < count; ++i) {
        const QRect& r = rectangles[i];
        // X rectangles carry 16-bit coordinates and sizes, in the window's pixels.
        native.append({std::int16_t(r.x()), std::int16_t(r.y()), std::uint16_t(r.width()),
                       std::uint16_t(r.height())});
    }
    xcb_poly_fill_rectangle(connection, target, gc, std::uint32_t(native.size()), native.data());
    xcb_flush(connection);
}

bool X11WindowSurface::put(const QImage& image, QPoint origin, const QRegion& region) {
    // False means nothing was drawn.
    if (!layout.takesRgb32)
        return false;
    // Opaque pixels with the alpha byte set, which a window of depth 32 reads as its alpha.
    const QImage pixels = image.format() == QImage::Format_RGB32
                              ? image
                              : image.convertToFormat(QImage::Format_RGB32);
    // The image's top left stands at origin in window coordinates. Only the part of the region the
    // image covers is sent.
    const QRegion inside = region & QRect(origin, pixels.size());
    // A request may carry only so many bytes; a tall part goes in bands of whole scan lines, and
    // a scan line too long for one request is not sent at all (the X server would drop the
    // connection).
    const std::size_t requestBytes = std::size_t(xcb_get_maximum_request_length(connection)) * 4;
    // The fixed part of a put-image request.
    constexpr std::size_t headerBytes = 24;
    if (inside.boundingRect().width() > 0 &&
        std::size_t(inside.boundingRect().width()) * 4 + headerBytes > requestBytes)
        return false;
    for (const QRect& part : inside) {
        const std::size_t lineBytes = std::size_t(part.width()) * 4;
        // Take requestBytes 1048576 and a part 1000 pixels wide: lineBytes is 4000 and bandLines
        // is 1048552 / 4000 = 262. A 600-line part then goes in bands of 262, 262 and 76 lines.
        // The width check above keeps bandLines at 1 or more.
        const int bandLines = int((requestBytes - headerBytes) / lineBytes);
        QVarLengthArray<std::uint8_t, 256> band;
        for (int top = part.top(); top <= part.bottom(); top += bandLines) {
            const int lines = std::min(bandLines, part.bottom() + 1 - top);
            band.resize(qsizetype(lineBytes) * lines);
            for (int line = 0; line < lines; ++line)
                std::memcpy(band.data() + qsizetype(lineBytes) * line,
                            pixels.constScanLine(top + line - origin.y()) +
                                std::size_t(part.left() - origin.x()) * 4,
                            lineBytes);
            // Left pad 0, and the window's depth with the 32-bit Z-pixmap layout checked in open.
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, target, gc,
                          std::uint16_t(part.width()), std::uint16_t(lines),
                          std::int16_t(part.left()), std::int16_t(top), 0, layout.depth,
                          std::uint32_t(band.size()), band.data());
        }
    }
    xcb_flush(connection);
    return true;
}

// The background is what the X server paints into exposed areas. Background None leaves their
// contents as they stand.
void X11WindowSurface::setBackground(std::optional<QRgb> colour) {
    if (colour) {
        const std::uint32_t pixel = pixelOf(*colour);
        xcb_change_window_attributes(connection, target, XCB_CW_BACK_PIXEL, &pixel);
    } else {
        const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
        xcb_change_window_attributes(connection, target, XCB_CW_BACK_PIXMAP, &none);
    }
    xcb_flush(connection);
}

} // namespace qor
