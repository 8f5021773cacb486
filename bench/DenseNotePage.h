#pragma once

#include "BenchPage.h"

namespace kantorel::bench {

// Four bars of 4/4 with mixed durations, dots, octave marks and a chord; the
// upper line plays them twice, the lower line accompanies with chords.
inline const QString kUpper = QStringLiteral("z1z23;z45/x8x1x7x6z5z4q135w81/65z3z21/*5;z*68z1z23/"
                                      "z1z23;z45/x8x1x7x6z5z4q135w81/65z3z21/*5;z*68z1z23\"");
inline const QString kLower = QStringLiteral("*1535/q*15wq*15wq*26wq*26w/*4*6*1*6/*5:*5:/"
                                      "*1535/q*15wq*15wq*26wq*26w/*4*6*1*6/*1:::\"");

// The page of the rendering targets: ten note records of two lines, eight bars
// each (about 700 notes), laid out and painted by the real renderers.
struct DenseNotePage : BenchPage {
    DenseNotePage()
        : BenchPage(QStringLiteral("dense.krm"))
    {
        for (int i = 0; i < 10; ++i) {
            Record r;
            r.t = 1;
            r.note = true;
            r.x = 1191;
            r.w = 10716;
            r.y = float(1200 + i * 1500);
            r.h = r.y + 1400;
            r.fn = QStringLiteral("musicsignvtd");
            r.fs = 16;
            r.datap = kUpper + QStringLiteral("\r\n") + kLower;
            r.bak = QStringLiteral("JJ");
            r.exp = QStringLiteral("0,1,,,,,,,,");
            add(r);
        }
        finish();
    }
};


} // namespace kantorel::bench
