#pragma once
// The framebuffer as a PNG file in the PC colours (tests and screenshots).
#include <string>
#include "pc/framebuffer.h"

// The PNG file's bytes; false when the encoder fails.
bool encodeFramebufferPng(const Framebuffer& frame, std::string& bytes);
// The same picture drawn at width x height pixels (each pixel from the screen pixel under its centre).
bool encodeScaledFramebufferPng(const Framebuffer& frame, int width, int height, std::string& bytes);
bool writeFramebufferPng(const Framebuffer& frame, const std::string& path);
