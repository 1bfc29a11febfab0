// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageFileReader.h"

#include "imageanalysis/WorkBands.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstring>

namespace tw::qt {

namespace {

// Reading stops after this many images when a format cannot tell how many it holds.
constexpr int kMostImagesRead = 1000;

QImage readLastImage(QImageReader& reader) {
    QImage last;
    const int count = reader.imageCount();
    if (count > 1 && reader.jumpToImage(count - 1)) {
        reader.read(&last);
        return last;
    }
    // Formats that cannot jump are read through, keeping the last image decoded. Some readers
    // answer every read with the same image again, so never read more than the file holds.
    const int readable = count > 0 ? count : kMostImagesRead;
    QImage image;
    for (int i = 0; i < readable && reader.read(&image); ++i) {
        last = image;
        if (!reader.canRead()) {
            break;
        }
    }
    return last;
}

void copyPixels(const QImage& image, std::uint8_t* out) {
    const auto rowBytes = static_cast<std::size_t>(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(out + static_cast<std::size_t>(y) * rowBytes, image.constScanLine(y), rowBytes);
    }
}

// The same from 0xAARRGGBB words (RGB32 has alpha 0xff): one pass into the caller's memory, in
// bands of rows on every core, for the formats the common decoders give; out may be the image's
// own memory. Equal to converting to RGBA8888 first.
void copyArgbPixels(const QImage& image, std::uint8_t* out) {
    const auto width = static_cast<std::size_t>(image.width());
    const auto rows = static_cast<std::size_t>(image.height());
    runInBands(rows, analysisThreadsFor(width * rows), [&](std::size_t first, std::size_t end) {
        for (std::size_t y = first; y < end; ++y) {
            const auto* in =
                reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(y)));
            std::uint8_t* o = out + y * width * 4;
            for (std::size_t x = 0; x < width; ++x, o += 4) {
                const QRgb p = in[x];
                o[0] = static_cast<std::uint8_t>(qRed(p));
                o[1] = static_cast<std::uint8_t>(qGreen(p));
                o[2] = static_cast<std::uint8_t>(qBlue(p));
                o[3] = static_cast<std::uint8_t>(qAlpha(p));
            }
        }
    });
}

} // namespace

bool readImageFileInto(const std::string& path,
                       const std::function<std::uint8_t*(int width, int height)>& allocate) {
    QImageReader reader(QFile::decodeName(path.c_str()));
    reader.setAutoTransform(true);
    QImage image;
    std::uint8_t* room = nullptr; // the caller's memory, once asked for
    const QSize size = reader.size();
    const QImage::Format wordFormat = reader.imageFormat();
    if (reader.imageCount() == 1 &&
        reader.transformation() == QImageIOHandler::TransformationNone && size.isValid() &&
        !size.isEmpty() &&
        (wordFormat == QImage::Format_RGB32 || wordFormat == QImage::Format_ARGB32)) {
        // One image, nothing to turn (a JPEG photograph, mostly): the decoder writes straight
        // into the caller's memory, which is then turned into bytes in place.
        room = allocate(size.width(), size.height());
        if (room == nullptr) {
            return false;
        }
        image = QImage(room, size.width(), size.height(), size.width() * 4, wordFormat);
        if (!reader.read(&image)) {
            return false;
        }
    } else {
        image = readLastImage(reader);
    }
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        return false;
    }
    // The room is kept only when the image was decoded into it; otherwise new room is asked
    // for, which replaces it.
    const auto roomFor = [&](const QImage& decoded) {
        return room != nullptr && decoded.constBits() == room
                   ? room
                   : allocate(decoded.width(), decoded.height());
    };
    const QColorSpace sRGB(QColorSpace::SRgb);
    const bool inSRGB = !image.colorSpace().isValid() || image.colorSpace() == sRGB;
    if (inSRGB &&
        (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)) {
        std::uint8_t* out = roomFor(image);
        if (out == nullptr) {
            return false;
        }
        copyArgbPixels(image, out);
        return true;
    }
    if (room != nullptr && image.constBits() == room) {
        image = image.copy(); // the room is asked for again below, and may move
    }
    image.convertTo(QImage::Format_RGBA8888);
    if (!inSRGB) {
        image.convertToColorSpace(sRGB);
    }
    if (image.isNull() || image.format() != QImage::Format_RGBA8888) {
        return false;
    }
    std::uint8_t* out = allocate(image.width(), image.height());
    if (out == nullptr) {
        return false;
    }
    copyPixels(image, out);
    return true;
}

std::optional<RgbaImage> readImageFile(const std::string& path) {
    std::optional<RgbaImage> decoded;
    const bool ok = readImageFileInto(path, [&decoded](int width, int height) {
        decoded.emplace(width, height);
        return decoded->pixels.data();
    });
    if (!ok) {
        return std::nullopt;
    }
    return decoded;
}

} // namespace tw::qt
