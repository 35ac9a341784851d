// tarquenel plot FILE MODEL -o FILE.png|FILE.svg [--view data] [--size WxH]
// [--as-screen]: the graph screen's first frame, as pixels or as the same
// drawing calls in vector form.
#include <cstring>
#include <strings.h>
#include "graph/graph_view.h"
#include "pc/graphics_device.h"
#include "pictures/png_writer.h"
#include "pictures/svg_writer.h"
#include "fitting/fit_refusal.h"
#include "fitting/catalogue.h"
#include "shell/cli.h"
#include "shell/cli_refine.h"

namespace {
// The comparison ignores case, so "CURVE.PNG" passes. The size must be greater than the ending's
// length, which keeps the pointer inside the string and refuses a name that is nothing but ".png".
bool endsWith(const std::string& s, const char* ending) {
    const size_t n = std::strlen(ending);
    return s.size() > n && strcasecmp(s.c_str() + s.size() - n, ending) == 0;
}
constexpr int MinPictureSide = 16, MaxPictureSide = 8192;

// "800x600": the picture's size in pixels.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    // Both sides of the x need a digit, so "x600" and "800x" fail. At most 11 characters leave at
    // most 9 digits on one side, which fits an int, so std::stoi below cannot overflow and throw.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size() || text.size() > 11) return false;
    // Only the first x is let through: a second one, a sign or a space fails here, though
    // std::stoi would accept a leading sign or space.
    for (size_t i = 0; i < text.size(); ++i)
        if (i != x && (text[i] < '0' || text[i] > '9')) return false;
    width = std::stoi(text.substr(0, x));
    height = std::stoi(text.substr(x + 1));
    return width >= MinPictureSide && width <= MaxPictureSide && height >= MinPictureSide && height <= MaxPictureSide;
}
}  // namespace

int runPlot(const std::vector<std::string>& args, const CliStreams& io) {
    std::string output;
    bool refine = false;
    std::vector<std::string> words;
    // A report's picture: without the screen's hints unless asked.
    GraphPicture picture;
    picture.hints = false;
    // 0 stands for "no --size given". parseSize accepts nothing below MinPictureSide, so a size
    // from the user is never mistaken for it.
    int width = 0, height = 0;
    TextOptions text;
    for (size_t i = 1; i < args.size(); ++i) {
        // A positive result means the word was a text option and i already stands on its last
        // word; a negative one means the usage error has been printed.
        if (const int taken = takeTextOption(args, i, text, io)) {
            if (taken < 0) return CliBadUsage;
            continue;
        }
        if (args[i] == "--as-screen") {
            picture.hints = true;
        } else if (args[i] == "--view" || args[i] == "--size") {
            if (i + 1 >= args.size()) return cliUsageError(io, "%s needs a value", args[i].c_str());
            // From here i stands on the value, so the option's own name is args[i - 1].
            const std::string& value = args[++i];
            if (args[i - 1] == "--size") {
                if (!parseSize(value, width, height))
                    return cliUsageError(io, "--size takes WIDTHxHEIGHT, each %d to %d pixels", MinPictureSide,
                                         MaxPictureSide);
            } else if (value == "data" || value == "screen") {
                picture.dataView = value == "data";
            } else {
                return cliUsageError(io, "--view takes data or screen");
            }
        } else if (args[i] == "-o" || args[i] == "--output") {
            if (i + 1 >= args.size()) return cliUsageError(io, "%s needs a file name", args[i].c_str());
            output = args[++i];
        } else if (args[i] == "--refine") {
            refine = true;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            // A lone "-" is one character long, so it does not count as an option and goes to the
            // words as a file name.
            return cliUsageError(io, "unknown option '%s'", args[i].c_str());
        } else {
            words.push_back(args[i]);
        }
    }
    if (words.size() != 2 || output.empty()) return cliUsageError(io, "plot takes a data file, a model and -o FILE");
    const bool svg = endsWith(output, ".svg");
    // The ending is checked before the data are read, so a wrong name costs no fit and no drawing.
    if (!svg && !endsWith(output, ".png")) return cliUsageError(io, "the picture's name must end in .png or .svg");
    const char key = parseModelKey(words[1]);
    if (!key) return cliUsageError(io, "unknown model '%s' (models are %s)", words[1].c_str(), modelKeyList().c_str());
    const std::string file = resolveDataFile(words[0]);
    CommandPairs pairs;
    if (!loadForModel(file, key, pairs, io, text)) return CliBadData;
    // A picture of a fit that is no result would pass it off as one.
    if (!refine) {
        const std::string refusal = fitRefusal(key, pairs.view());
        if (!refusal.empty())
            return cliError(io, CliBadData, "%s, model %c (%s): the model cannot be fitted to these data (%s)",
                            file.c_str(), key, findModel(key)->graphTitle, refusal.c_str());
    }
    // This sets the curve that the drawing below picks up, so it must come before
    // drawFirstGraphFrame. It makes its own refusals, which is why the check above is left out
    // with --refine.
    if (refine && !fixRefinedCurve(file, pairs, key, io)) return CliBadData;

    GraphView view;
    // Recording has to surround the drawing: the SVG is made from the recorded calls, the PNG from
    // the framebuffer that the same drawing fills. The fixed curve is released as soon as the
    // frame is drawn, and releasing is harmless when none was fixed.
    startRecording();
    drawFirstGraphFrame(pairs, key, view, picture);
    releaseRefinedCurve();
    const std::vector<GraphicsCall> calls = stopRecording();
    // Drawn whole in memory, then put in place: a failed write keeps what was there.
    std::string bytes, error;
    // getMaxX and getMaxY give the last coordinate, not a count: 639 means 640 pixels.
    const int screenWidth = getMaxX() + 1, screenHeight = getMaxY() + 1;
    if (svg) bytes = svgFromCalls(calls, screenWidth, screenHeight, width, height);
    else if (!encodeScaledFramebufferPng(deviceFramebuffer(), width ? width : screenWidth,
                                         height ? height : screenHeight, bytes))
        return cliError(io, CliBadData, "cannot encode the picture");
    if (!writeFileWhole(output, bytes, true, error)) return cliError(io, CliBadData, "%s", error.c_str());
    return CliOk;
}
