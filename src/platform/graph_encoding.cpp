#include "platform/graph_encoding.h"

// Placeholder until the encoders are built.
std::string encodeSixel(const Framebuffer&, int, int) { return {}; }
std::string encodeKitty(const Framebuffer&, int, int, int) { return {}; }
std::string encodeSymbols(const Framebuffer&, int, int) { return {}; }
