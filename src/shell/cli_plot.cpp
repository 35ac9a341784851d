// tarquenel plot NAME.DAT MODEL -o FILE.png|FILE.svg: the graph screen's
// first frame, as pixels or as the same drawing calls in vector form.
#include <cstring>
#include <strings.h>
#include "graph/graph_view.h"
#include "pc/graphics_device.h"
#include "pictures/png_writer.h"
#include "pictures/svg_writer.h"
#include "shell/cli.h"
#include "shell/cli_refine.h"

namespace {
bool endsWith(const std::string& s, const char* ending) {
    const size_t n = std::strlen(ending);
    return s.size() > n && strcasecmp(s.c_str() + s.size() - n, ending) == 0;
}
}  // namespace

int runPlot(const std::vector<std::string>& args, const CliStreams& io) {
    std::string output;
    bool refine = false;
    std::vector<std::string> words;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-o" || args[i] == "--output") {
            if (i + 1 >= args.size()) return cliUsageError(io, "%s needs a file name", args[i].c_str());
            output = args[++i];
        } else if (args[i] == "--refine") {
            refine = true;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return cliUsageError(io, "unknown option '%s'", args[i].c_str());
        } else {
            words.push_back(args[i]);
        }
    }
    if (words.size() != 2 || output.empty()) return cliUsageError(io, "plot takes a data file, a model and -o FILE");
    const bool svg = endsWith(output, ".svg");
    if (!svg && !endsWith(output, ".png")) return cliUsageError(io, "the picture's name must end in .png or .svg");
    const char key = parseModelKey(words[1]);
    if (!key) return cliUsageError(io, "unknown model '%s' (models are 1..9 and A..G)", words[1].c_str());
    const std::string file = resolveDataFile(words[0]);
    if (!loadForModel(file, key, io)) return CliBadData;
    if (refine && !fixRefinedCurve(file, key, io)) return CliBadData;

    GraphView view;
    startRecording();
    drawFirstGraphFrame(key, view);
    releaseRefinedCurve();
    const std::vector<GraphicsCall> calls = stopRecording();
    // Drawn whole in memory, then put in place: a failed write keeps what was there.
    std::string bytes, error;
    if (svg) bytes = svgFromCalls(calls, getMaxX() + 1, getMaxY() + 1);
    else if (!encodeFramebufferPng(deviceFramebuffer(), bytes)) return cliError(io, CliBadData, "cannot encode the picture");
    if (!writeFileWhole(output, bytes, true, error)) return cliError(io, CliBadData, "%s", error.c_str());
    return CliOk;
}
