/*
 * Encodes every picture first, then writes a 6-byte header, one 16-byte directory entry per
 * picture and the encoded blocks in the same order. An entry holds its block's size and offset, so
 * the encoding has to be finished before the directory is written. Numbers go out low byte first
 * through PutU16 and PutU32, whatever the host's byte order.
 */
#include "IconFile.h"

#include <QBuffer>

#include <cstdint>

namespace {

void PutU16(QByteArray& out, std::uint16_t value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void PutU32(QByteArray& out, std::uint32_t value)
{
    PutU16(out, std::uint16_t(value & 0xFFFF));
    PutU16(out, std::uint16_t(value >> 16));
}

QByteArray Png(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A BITMAPINFOHEADER whose height counts the colour rows and the mask rows,
// the rows bottom up in BGRA with straight alpha, then the AND mask: all
// zero, since the alpha says what shows.
QByteArray Bitmap(const QImage& picture)
{
    // The conversion also undoes premultiplied alpha, so the loop below reads straight colour
    // values.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int size = argb.width();
    // One bit per pixel, rounded up to whole 32-bit words: 48 pixels give (79 / 32) * 4 = 8 bytes
    // a row.
    const int maskStride = ((size + 31) / 32) * 4;
    QByteArray out;
    PutU32(out, 40);
    PutU32(out, std::uint32_t(size));
    PutU32(out, std::uint32_t(2 * size));
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, 0);
    PutU32(out, std::uint32_t(size * size * 4 + maskStride * size));
    for (int i = 0; i < 4; ++i)
        PutU32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            out.append(char(qBlue(row[x])));
            out.append(char(qGreen(row[x])));
            out.append(char(qRed(row[x])));
            out.append(char(qAlpha(row[x])));
        }
    }
    out.append(QByteArray(maskStride * size, '\0'));
    return out;
}

} // namespace

QByteArray IconFile(const QList<QImage>& pictures)
{
    QList<QByteArray> entries;
    for (const QImage& picture : pictures)
        entries.append(picture.width() >= 256 ? Png(picture) : Bitmap(picture));
    QByteArray out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, std::uint16_t(pictures.size()));
    // The first block starts right after the header and the directory: three pictures give 6 + 48
    // = 54.
    std::uint32_t offset = 6 + 16 * std::uint32_t(pictures.size());
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const int size = pictures[i].width();
        // Width and height are single bytes here, so 256 does not fit and is written as 0.
        out.append(char(size >= 256 ? 0 : size));
        out.append(char(size >= 256 ? 0 : size));
        out.append('\0');
        out.append('\0');
        PutU16(out, 1);
        PutU16(out, 32);
        PutU32(out, std::uint32_t(entries[i].size()));
        PutU32(out, offset);
        offset += std::uint32_t(entries[i].size());
    }
    for (const QByteArray& entry : entries)
        out.append(entry);
    return out;
}
