#pragma once

// The bracket or brace at the left of a multi-line system.

namespace kantorel {
class Primitives;
}

namespace kantorel::notation {

class TextMeasurer;

struct SystemBracketRequest {
    double x = 0;           // the system's left edge
    double top = 0;
    double bottom = 0;
    double fontSize = 16;   // the canvas's font size; the bracket scales with size / 16
    int style = 1;          // 1 plain; 2 adds the repeat sign of "JN"/"JO" systems; 0 or less: no joining line
    int type = 1;           // 1 bracket, 2 brace
    double firstLineHeight = 0; // text height of the first line
    int colour = 0;
};

// `printline`.
void printline(Primitives& p, const TextMeasurer& m, const SystemBracketRequest& r);

} // namespace kantorel::notation
