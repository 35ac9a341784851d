// plot writes the graph screen's first frame: the PNG pixel for pixel as the
// screen shows it, the SVG as well-formed XML with the curve as one path.
#include "cli_test_support.h"

#include "shell/curve_fit_menu.h"
#include "graph/graph_view.h"
#include "pictures/png_writer.h"
#include "pictures/svg_writer.h"
#include "shell/program.h"
#include "test_support.h"

namespace {

// Element nesting of an XML text; empty when well formed, else what is wrong.
std::string xmlFault(const std::string& xml) {
    // Names of the elements still open, the innermost last.
    std::vector<std::string> open;
    size_t p = 0;
    // The declaration has no closing tag and would otherwise be taken for an element left open.
    if (xml.rfind("<?xml", 0) == 0) p = xml.find("?>") + 2;
    int roots = 0;
    // Only tags and entities matter, so the search jumps from one to the next and passes over the
    // plain text between them.
    while ((p = xml.find_first_of("<&", p)) != std::string::npos) {
        if (xml[p] == '&') {
            size_t semi = xml.find(';', p);
            // For "&lt;" at p = 0 the semicolon is at 3, and 4 characters are taken. With no
            // semicolon the rest of the text is taken, which matches no entity, so the function
            // returns before p could become npos.
            std::string entity = xml.substr(p, semi - p + 1);
            if (entity != "&lt;" && entity != "&gt;" && entity != "&amp;" && entity != "&quot;")
                return "bad entity at " + std::to_string(p);
            p = semi;
            continue;
        }
        size_t end = xml.find('>', p);
        if (end == std::string::npos) return "unclosed tag";
        std::string tag = xml.substr(p + 1, end - p - 1);
        if (tag.find('<') != std::string::npos) return "'<' inside a tag at " + std::to_string(p);
        if (std::count(tag.begin(), tag.end(), '"') % 2) return "unbalanced quotes in <" + tag + ">";
        if (tag[0] == '/') {
            // A closing tag has to match the innermost open element: in <a><b></a> the last tag is
            // a fault, although an a is open further out.
            if (open.empty() || open.back() != tag.substr(1)) return "</" + tag.substr(1) + "> closes nothing open";
            open.pop_back();
        } else if (tag.back() != '/') {
            // An element that starts while nothing is open is a root. Its name ends at the first
            // space; a tag without attributes has none, and substr then takes all of it.
            if (open.empty()) ++roots;
            open.push_back(tag.substr(0, tag.find(' ')));
        } else if (open.empty()) {
            // A self-closing tag never goes on the stack, but at the top level it still counts as
            // a root.
            ++roots;
        }
        p = end;
    }
    if (!open.empty()) return "<" + open.back() + "> left open";
    // Text without any element fails here too, as it has no root at all.
    return roots == 1 ? "" : "not one root element";
}

// The search goes on one character after each hit, so overlapping hits count: "aa" is found twice
// in "aaa".
size_t countOf(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t p = s.find(part); p != std::string::npos; p = s.find(part, p + 1)) ++n;
    return n;
}

using Strings = std::vector<std::string>;

class CliPlot : public CliDataFileTest {
protected:
    // The tests below rely on these six points, and on T.DAT and t.csv being in the folder when
    // they list its files.
    void SetUp() override {
        CliDataFileTest::SetUp();
        useData("-2,-1.5\n-1,3.1\n0.5,2.2\n1,5.1\n2,6.9\n3,9.2\n");
    }
};

TEST_F(CliPlot, PngIsTheFramebufferTheGraphScreenShowsFirst) {
    for (const char* key : {"1", "5", "6", "E", "G"}) {
        SCOPED_TRACE(key);
        CliResult r = runCli({"plot", "T.DAT", key, "-o", "plot.png", "--as-screen"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "");
        // The key that named the model on the command line is now pressed in the menu, so both
        // ways draw the same fit.
        HeadlessSession s(std::string("\"") + key + "\" \"Q\" \"M\"");
        showCurveFitMenu();
        // Exactly one frame may have been shown; with more, lastFrame would not be the first one.
        ASSERT_EQ(s.display.framesPresented, 1);
        ASSERT_TRUE(writeFramebufferPng(s.display.lastFrame, "screen.png"));
        // The files are compared whole, so the pictures must agree in size, colours and encoding
        // as well as in their pixels.
        EXPECT_EQ(readBytes("plot.png"), readBytes("screen.png"));
    }
}

TEST_F(CliPlot, SvgIsWellFormedAndHoldsTheCurveAsAPath) {
    // The ending in capitals has to select SVG just as .svg does.
    CliResult r = runCli({"plot", "T.DAT", "1", "-o", "plot.SVG"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string svg = readBytes("plot.SVG");
    EXPECT_EQ(xmlFault(svg), "");
    // The curve in light green, three pixels wide, one path of the sweep's 200 steps.
    const std::string curve = "stroke=\"#55ff55\" stroke-width=\"3\"";
    // One match only, so that the find calls below surely meet the curve.
    ASSERT_EQ(countOf(svg, curve), 1u);
    // Going back from the stroke to the nearest "<path" gives the start of the curve's own
    // element. The text between the two holds its points, and line steps of other paths are not
    // counted.
    const size_t start = svg.rfind("<path", svg.find(curve));
    EXPECT_GE(countOf(svg.substr(start, svg.find(curve) - start), " L"), 150u);
    // One circle for each of the six data points.
    EXPECT_EQ(countOf(svg, "<circle"), 6u);
    EXPECT_NE(svg.find(">Linear Fit</text>"), std::string::npos);
    // The screen's hint only where the picture is asked for as the screen shows it.
    EXPECT_EQ(svg.find("PRESS H FOR HOTKEYS"), std::string::npos);
    ASSERT_EQ(runCli({"plot", "T.DAT", "1", "-o", "screen.svg", "--as-screen"}).code, 0);
    EXPECT_NE(readBytes("screen.svg").find(">PRESS H FOR HOTKEYS</text>"), std::string::npos);
}

// Data far from the origin: the screen's first view shows them bunched in
// a corner, the data's own view spread over the picture; --size sets its pixels.
TEST_F(CliPlot, TheDataViewFramesTheDataAtTheSizeAsked) {
    writeText("far.csv", "x,y\n1000,5000.5\n1002,5003\n1004,5004.5\n1010,5010\n");
    // How far apart the circles lie across and down, with 0 when one is off the picture.
    const auto spread = [](const std::string& svg) {
        // The limits start far outside any picture, so the first circle replaces both of them.
        double low[2] = {1e9, 1e9}, high[2] = {-1e9, -1e9};
        int count = 0;
        for (size_t p = svg.find("<circle"); p != std::string::npos; p = svg.find("<circle", p + 1), ++count)
            for (int k = 0; k < 2; ++k) {
                // The search starts at this circle and skips the four characters of cx=" or cy=".
                // The number ends at the closing quote, where stod stops by itself.
                const double v = std::stod(svg.substr(svg.find(k ? "cy=\"" : "cx=\"", p) + 4));
                // The bounds are those of the 640 by 480 drawing area and not of the pixel size
                // asked for.
                if (v < 0 || v >= (k ? 480 : 640)) return std::pair<double, double>(0, 0);
                low[k] = std::min(low[k], v), high[k] = std::max(high[k], v);
            }
        // A missing circle gives 0 as well, so the lower bounds on the data view fail instead of
        // passing on fewer points.
        if (count != 4) return std::pair<double, double>(0, 0);
        return std::pair<double, double>(high[0] - low[0], high[1] - low[1]);
    };
    ASSERT_EQ(runCli({"plot", "far.csv", "1", "-o", "screen.svg"}).code, 0);
    EXPECT_LT(spread(readBytes("screen.svg")).first, 20);
    CliResult r = runCli({"plot", "far.csv", "1", "-o", "data.svg", "--view", "data", "--size", "320x240"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string svg = readBytes("data.svg");
    EXPECT_EQ(xmlFault(svg), "");
    EXPECT_GT(spread(svg).first, 400);
    EXPECT_GT(spread(svg).second, 300);
    // --size changes only the outer width and height. The viewBox keeps 640 by 480, which is why
    // spread can use the same bounds at every size.
    EXPECT_NE(svg.find("width=\"320\" height=\"240\" viewBox=\"0 0 640 480\""), std::string::npos);
    ASSERT_EQ(runCli({"plot", "far.csv", "1", "-o", "data.png", "--view", "data", "--size", "800x600"}).code, 0);
    const std::string png = readBytes("data.png");
    // A PNG starts with an 8-byte signature, then 4 bytes of chunk length and 4 of chunk type. The
    // width is therefore at byte 16 and the height at byte 20, and 24 bytes are needed to read
    // both.
    ASSERT_GT(png.size(), 24u);
    // PNG numbers have their highest byte first: 0, 0, 3, 32 is 3 * 256 + 32 = 800. The cast to
    // uint8_t keeps a byte above 127 from turning negative where char is signed.
    const auto be32 = [&](size_t at) {
        return (unsigned(uint8_t(png[at])) << 24) | (unsigned(uint8_t(png[at + 1])) << 16) |
               (unsigned(uint8_t(png[at + 2])) << 8) | unsigned(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 800u);
    EXPECT_EQ(be32(20), 600u);
    // A size too small, a size without its height, an unknown view and a view left out are all
    // usage errors, hence code 2.
    for (const Strings& args : {Strings{"plot", "far.csv", "1", "-o", "a.png", "--size", "10x10"},
                                Strings{"plot", "far.csv", "1", "-o", "a.png", "--size", "800"},
                                Strings{"plot", "far.csv", "1", "-o", "a.png", "--view", "all"},
                                Strings{"plot", "far.csv", "1", "-o", "a.png", "--view"}})
        EXPECT_EQ(runCli(args).code, 2) << args.back();
}

TEST_F(CliPlot, AFailedWriteKeepsWhatWasThere) {
    writeText("old.png", "old");
    // Renaming a new file over this one would need write permission on the folder only, so the
    // refusal has to come from looking at the file's own mode.
    chmod("old.png", 0444);
    ASSERT_EQ(mkdir("empty.png", 0700), 0);
    // Writes to /dev/full fail as on a full disk, but the message expected below shows that the
    // device is refused for what it is.
    ASSERT_EQ(symlink("/dev/full", "full.svg"), 0);
    // The link points into a folder that does not exist, so its target cannot be created either.
    ASSERT_EQ(symlink("no/such/picture.png", "dangling.png"), 0);
    struct Case { const char* output; const char* message; };
    const Case cases[] = {
        {"old.png", "cannot write old.png: the file is write-protected"},
        {"empty.png", "cannot write empty.png: not a regular file"},
        {"full.svg", "cannot write full.svg: not a regular file"},
        {"dangling.png", "cannot write dangling.png: No such file or directory"},
        {"no/such/folder/p.png", "cannot create a file beside no/such/folder/p.png"},
    };
    for (const Case& c : cases) {
        CliResult r = runCli({"plot", "T.DAT", "1", "-o", c.output});
        EXPECT_EQ(r.code, 1) << c.output;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(readBytes("old.png"), "old");
    struct stat info;
    // lstat looks at the name itself; stat would follow full.svg to the device and could not show
    // that the link is still there.
    EXPECT_EQ(lstat("empty.png", &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(lstat("full.svg", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // Besides the two data files only the four names made above may remain, so no temporary file
    // was left by a refused write.
    EXPECT_EQ(files(), (std::vector<std::string>{"T.DAT", "dangling.png", "empty.png", "full.svg", "old.png", "t.csv"}));
}

TEST_F(CliPlot, ReplacesAPictureWholeAndKeepsALinkToIt) {
    writeText("real.png", "old");
    // An unusual mode, so that a new file with default permissions would be noticed below.
    chmod("real.png", 0640);
    ASSERT_EQ(symlink("real.png", "link.png"), 0);
    CliResult r = runCli({"plot", "T.DAT", "1", "-o", "link.png"});
    ASSERT_EQ(r.code, 0) << r.err;
    struct stat info;
    ASSERT_EQ(lstat("link.png", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // stat on the target and lstat on the link together show that the picture was replaced behind
    // the link, and that the link was not overwritten.
    ASSERT_EQ(stat("real.png", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // The first byte of a PNG is not a letter; the name follows in bytes 1 to 3.
    EXPECT_EQ(readBytes("real.png").substr(1, 3), "PNG");
    {
        // A write that fails part way (the file size limit here, a full disk
        // elsewhere) leaves the old picture and no temporary file.
        FileSizeLimit limit(1000);
        r = runCli({"plot", "T.DAT", "1", "-o", "real.png"});
    }
    EXPECT_EQ(r.code, 1);
    // This is the system's text for EFBIG, so the reason of the failed write reaches the user.
    EXPECT_NE(r.err.find("cannot write real.png: File too large"), std::string::npos) << r.err;
    EXPECT_EQ(readBytes("real.png").substr(1, 3), "PNG");
    EXPECT_EQ(files(), (std::vector<std::string>{"T.DAT", "link.png", "real.png", "t.csv"}));
}

TEST(SvgWriter, ReplaysViewportsStylesAndTexts) {
    // Lines start at the current point, which MoveTo and each LineTo move on, and viewport
    // coordinates count from its upper left corner. The second viewport has its right edge at 40,
    // left of its left edge at 50, and must change nothing.
    const std::vector<GraphicsCall> calls = {
        {GraphicsOp::Line, {5, 5, 9, 9}, ""},                          // before the clear: dropped
        {GraphicsOp::ClearDevice, {}, ""},
        {GraphicsOp::SetViewport, {10, 20, 109, 119, 1}, ""},
        {GraphicsOp::SetColor, {4}, ""},
        {GraphicsOp::MoveTo, {0, 0}, ""}, {GraphicsOp::LineTo, {10, 0}, ""}, {GraphicsOp::LineTo, {10, 10}, ""},
        {GraphicsOp::SetLineStyle, {DashedLine, 0, 3}, ""},
        {GraphicsOp::LineTo, {0, 10}, ""},
        {GraphicsOp::SetViewport, {50, 50, 40, 40, 1}, ""},            // invalid: the viewport stays
        {GraphicsOp::Circle, {50, 50, 5}, ""},
        {GraphicsOp::SetTextJustify, {1, 2}, ""},
        {GraphicsOp::DrawText, {30, 40}, "a<b & \"c\""},
    };
    const std::string svg = svgFromCalls(calls, 640, 480);
    EXPECT_EQ(xmlFault(svg), "");
    // The dropped line would have started here: 0.5 is added to each coordinate, so 5 is written
    // as 5.5.
    EXPECT_EQ(svg.find("M5.5 5.5"), std::string::npos);
    // A third group would mean that the invalid viewport had been taken.
    EXPECT_EQ(countOf(svg, "<g "), 2u);   // the screen after the clear, then the one viewport
    EXPECT_NE(svg.find("<g transform=\"translate(10 20)\" clip-path=\"url(#"), std::string::npos);
    // Both edges belong to the viewport: 10 to 109 is 100 pixels across, and 20 to 119 is 100
    // down.
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\"/>"), std::string::npos);
    // Two LineTo calls in the same style join into one path instead of making one each.
    EXPECT_NE(svg.find("<path d=\"M0.5 0.5 L10.5 0.5 L10.5 10.5\" fill=\"none\" stroke=\"#aa0000\" stroke-width=\"1\"/>"),
              std::string::npos);
    // The change of style ends the path before it. The new one has to begin at 10, 10, where the
    // last line stopped, although no MoveTo comes between.
    EXPECT_NE(svg.find("<path d=\"M10.5 10.5 L0.5 10.5\" fill=\"none\" stroke=\"#aa0000\" stroke-width=\"3\" "
                       "stroke-dasharray=\"10 6\"/>"),
              std::string::npos);
    EXPECT_NE(svg.find("<circle cx=\"50.5\" cy=\"50.5\" r=\"5\""), std::string::npos);
    // Text goes into the XML escaped, or its < and & would break the document.
    EXPECT_NE(svg.find(">a&lt;b &amp; &quot;c&quot;</text>"), std::string::npos);
    EXPECT_NE(svg.find("transform=\"translate(30 40)\" x=\"-"), std::string::npos);   // centred
}

}  // namespace

// A fit the command line refuses is not drawn either: no picture passes it off as a result.
TEST_F(CliPlot, ARefusedFitWritesNoPicture) {
    // All x values are equal, so the data do not determine a slope.
    writeText("same.csv", "5,1\n5,2\n5,3\n5,4\n");
    ASSERT_EQ(runCli({"import", "same.csv"}).code, 0);
    for (const char* model : {"1", "3"}) {
        const CliResult r = runCli({"plot", "same.DAT", model, "-o", "same.png"});
        EXPECT_EQ(r.code, 1) << model;
        EXPECT_NE(r.err.find("the model cannot be fitted to these data"), std::string::npos) << r.err;
        // The refusal has to come before the output is created, so not even an empty file may
        // exist.
        EXPECT_EQ(access("same.png", F_OK), -1) << model;
    }
}
