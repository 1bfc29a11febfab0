#include "ImageFileReader.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstring>

namespace tw {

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

} // namespace

bool readImageFileInto(const std::string& path,
                       const std::function<std::uint8_t*(int width, int height)>& allocate) {
    QImageReader reader(QFile::decodeName(path.c_str()));
    reader.setAutoTransform(true);
    QImage image = readLastImage(reader);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        return false;
    }
    image.convertTo(QImage::Format_RGBA8888);
    const QColorSpace sRGB(QColorSpace::SRgb);
    if (image.colorSpace().isValid() && image.colorSpace() != sRGB) {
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

} // namespace tw
