#include "hosts/core/Viewport.h"

#include <algorithm>
#include <cmath>

namespace host {

void Viewport::Resize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
    pw_ = std::max(1, pixelWidth);
    ph_ = std::max(1, pixelHeight);
    const float cw = t_.canvasWidth, ch = t_.canvasHeight;
    t_.scale = std::min(pw_ / cw, ph_ / ch);
    // Whole pixels for the offset keep sprite edges on the pixel grid.
    t_.originX = std::floor((pw_ - cw * t_.scale) / 2);
    t_.originY = std::floor((ph_ - ch * t_.scale) / 2);
    winToPx_ = {windowWidth > 0 ? static_cast<float>(pw_) / windowWidth : 1.f,
                windowHeight > 0 ? static_cast<float>(ph_) / windowHeight : 1.f};
}

}  // namespace host
