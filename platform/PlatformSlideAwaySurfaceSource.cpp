/*
 * Picks the surface a window slides away on: the X11 one when X11SlideAwaySurface::take gives one,
 * otherwise a wrapper that reads and sets the window's position and height in twips and reports
 * the screen's size.
 */
#include "platform/PlatformSlideAwaySurfaceSource.h"

#include "platform/X11SlideAwaySurface.h"
#include "ui/LiveWindow.h"

namespace qor {

namespace {

class WidgetSlideAwaySurface : public SlideAwaySurface {
public:
    WidgetSlideAwaySurface(LiveWindow& window, ScreenInfo& screen)
        : window(window), screen(screen) {}

    float Height() const override { return window.HeightTwips(); }
    void setHeight(float height) override { window.setHeightTwips(height); }
    float Top() const override { return window.TopTwips(); }
    void setTop(float top) override { window.setTopTwips(top); }
    float Left() const override { return window.LeftTwips(); }
    void setLeft(float left) override { window.setLeftTwips(left); }
    float ScreenHeight() const override { return screen.height(); }
    float ScreenWidth() const override { return screen.width(); }

private:
    // Held by reference, so the wrapper must not outlive the window or the screen.
    LiveWindow& window;
    ScreenInfo& screen;
};

} // namespace

std::unique_ptr<SlideAwaySurface> PlatformSlideAwaySurfaceSource::take(LiveWindow& window) {
    // An empty result here falls through to the wrapper below.
    if (auto x11 = X11SlideAwaySurface::take(window, screen))
        return x11;
    return std::make_unique<WidgetSlideAwaySurface>(window, screen);
}

} // namespace qor
