// The protocol table: every image mode has a row, each row frames its image
// as its terminal expects, and only images that outlive text are erased.
#include <gtest/gtest.h>
#include <string>
#include "display/terminal/escape_sequences.h"
#include "display/terminal/image_protocols.h"

namespace {
TEST(ImageProtocols, EveryImageModeHasARowThatFramesItsImage) {
    Framebuffer frame{};
    ImagePlacement p{64, 48, 8, 3};
    struct Case {
        TerminalGraphics kind;
        const char* start;
        bool erased;
    } cases[] = {{TerminalGraphics::Sixel, esc::SixelAtCursor, false}, {TerminalGraphics::Kitty, esc::KittyStart, true}};
    for (const Case& c : cases) {
        const ImageProtocol* row = imageProtocol(c.kind);
        ASSERT_NE(row, nullptr);
        std::string out;
        row->encode(frame, p, out);
        EXPECT_EQ(out.rfind(c.start, 0), 0u);
        EXPECT_TRUE(out.ends_with(esc::StringEnd));
        EXPECT_EQ(row->erase != nullptr, c.erased);
    }
    EXPECT_EQ(imageProtocol(TerminalGraphics::Text), nullptr);
    EXPECT_EQ(imageProtocol(TerminalGraphics::Auto), nullptr);
}
}  // namespace
