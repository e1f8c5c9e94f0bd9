// WebP files made in the tests, chunk by chunk: animations of many frames
// and canvases far larger than their frames.
#pragma once

#include <cstdint>
#include <vector>

// An animated WebP file (VP8X, ANIM, then Frames ANMF chunks) whose canvas
// is CanvasWidth x CanvasHeight (each 1..2^24) and whose every frame is one
// pixel at the top-left corner, coded losslessly by libwebp: Rgba, opaque
// red unless given.
std::vector<uint8_t> WebpAnimationOfPixels(int CanvasWidth, int CanvasHeight, int Frames,
                                           uint32_t Rgba = 0xFF0000FF);
