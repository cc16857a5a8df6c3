#pragma once
// The game's frames on the page's canvas (WebAssembly builds only). SDL's software renderer would
// compose the whole window, convert it and hand all of it to the canvas every frame; here the
// window is composed once into the canvas's byte order, kept in memory the canvas reads without a
// copy, and a frame redoes and hands over only what changed: during a round, the playfield.
// Main thread only.
#include "app/WindowLayers.h"
#include "assets/Image.h"
#include "ui/Controls.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kobrlin::platform::web {

class Canvas {
public:
    Canvas(int width, int height);

    // The under or over layer changed: the next draw composes the whole window.
    void layersChanged() { whole_ = true; }
    // The playfield's new frame (ARGB, the playfield's size), drawn with the next draw.
    void setPlayfield(const uint32_t* pixels);
    // Composes what changed since the last draw as `plan` says, the layers given, and shows it.
    void draw(const FramePlan& plan, const Image& under, const Image& over);

private:
    void compose(const FramePlan& plan, const Image& under, const Image& over, ui::ScreenRect rect);

    int width_, height_;
    std::vector<uint32_t> frame_;     // R, G, B, A bytes, as the canvas takes them
    std::vector<uint32_t> playfield_; // the last frame given, in the canvas's byte order; empty before the first
    bool playfieldChanged_ = false;
    bool whole_ = true;
    std::optional<FramePlan> lastPlan_;
};

} // namespace kobrlin::platform::web
