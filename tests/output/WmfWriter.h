#pragma once

// Windows metafiles for the picture tests. No tool at hand writes WMF (libwmf's
// tools only read it), so this writes the standard records of a placeable
// metafile from shapes given to it; every file it makes is checked with
// libwmf's own reader (wmf2svg) by the tests that use it.

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QtEndian>

#include <vector>

namespace kantorel::test {

class WmfWriter {
public:
    // Logical units: `size` across and down, 1440 per inch.
    explicit WmfWriter(QSize size) : m_size(size) {}

    void filledRect(const QRect& r, const QColor& c) { shape(0x041B, r, c); }
    void filledEllipse(const QRect& r, const QColor& c) { shape(0x0418, r, c); }

    QByteArray bytes() const
    {
        std::vector<quint16> body;
        auto record = [&body](quint16 function, std::initializer_list<quint16> params) {
            const quint32 words = 3 + quint32(params.size());
            body.push_back(quint16(words & 0xffff));
            body.push_back(quint16(words >> 16));
            body.push_back(function);
            body.insert(body.end(), params);
        };
        record(0x020B, {0, 0});                                               // SETWINDOWORG y, x
        record(0x020C, {quint16(m_size.height()), quint16(m_size.width())});  // SETWINDOWEXT cy, cx
        quint32 maxRecord = 5;
        for (const Shape& s : m_shapes) {
            const quint32 rgb = quint32(s.colour.red()) | quint32(s.colour.green()) << 8 | quint32(s.colour.blue()) << 16;
            record(0x02FC, {0, quint16(rgb & 0xffff), quint16(rgb >> 16), 0}); // CREATEBRUSHINDIRECT, solid
            record(0x012D, {0});                                                // SELECTOBJECT 0
            record(s.function, {quint16(s.box.bottom()), quint16(s.box.right()), quint16(s.box.top()),
                                quint16(s.box.left())});
            record(0x01F0, {0}); // DELETEOBJECT 0
            maxRecord = 7;
        }
        record(0x0000, {}); // EOF

        std::vector<quint16> out;
        // The placeable header: key, handle, box, units per inch, reserved, checksum.
        const quint16 placeable[10] = {0xCDD7, 0x9AC6, 0, 0, 0, quint16(m_size.width()), quint16(m_size.height()),
                                       1440, 0, 0};
        quint16 sum = 0;
        for (quint16 w : placeable)
            sum ^= w;
        out.insert(out.end(), placeable, placeable + 10);
        out.push_back(sum);
        const quint32 total = 9 + quint32(body.size());
        const quint16 header[9] = {1, 9, 0x0300, quint16(total & 0xffff), quint16(total >> 16), 1,
                                   quint16(maxRecord & 0xffff), quint16(maxRecord >> 16), 0};
        out.insert(out.end(), header, header + 9);
        out.insert(out.end(), body.begin(), body.end());
        QByteArray bytes;
        for (quint16 w : out) {
            const quint16 le = qToLittleEndian(w);
            bytes.append(reinterpret_cast<const char*>(&le), 2);
        }
        return bytes;
    }

private:
    struct Shape {
        quint16 function;
        QRect box;
        QColor colour;
    };
    void shape(quint16 function, const QRect& r, const QColor& c) { m_shapes.push_back({function, r, c}); }

    QSize m_size;
    std::vector<Shape> m_shapes;
};

} // namespace kantorel::test
