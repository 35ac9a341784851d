#pragma once
// The framebuffer as a PNG file in the PC colours (tests and screenshots).
#include <string>
#include "platform/framebuffer.h"

bool writeFramebufferPng(const Framebuffer& frame, const std::string& path);
