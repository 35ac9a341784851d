#pragma once
// Helpers for graph tests that read the recorded device calls.
#include <string>
#include <vector>
#include "platform/graphics_device.h"

using Calls = std::vector<GraphicsCall>;

// Runs body with the device freshly in graphics mode and returns its calls.
template <class Body>
Calls recorded(Body body) {
    enterGraphMode(2);
    startRecording();
    body();
    return stopRecording();
}

inline Calls only(const Calls& calls, const std::string& op) {
    Calls out;
    for (const GraphicsCall& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

inline Calls onlyPath(const Calls& calls) {
    Calls out;
    for (const GraphicsCall& c : calls)
        if (c.op == "moveTo" || c.op == "lineTo") out.push_back(c);
    return out;
}

// "M" for a move and "L" for a line, one letter per call.
inline std::string pathShape(const Calls& calls) {
    std::string s;
    for (const GraphicsCall& c : onlyPath(calls)) s += c.op == "moveTo" ? 'M' : 'L';
    return s;
}

inline std::vector<std::string> texts(const Calls& calls) {
    std::vector<std::string> out;
    for (const GraphicsCall& c : calls)
        if (c.op == "drawText") out.push_back(c.text);
    return out;
}
