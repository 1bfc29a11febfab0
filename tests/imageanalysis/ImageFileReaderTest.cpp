// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/image/ImageFileReader.h"

#include "GifFile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace tw::qt {
namespace {

// Keeps the files of each test in its own temporary directory, which is removed with the fixture.
class ImageFileReaderTest : public ::testing::Test {
protected:
    std::string pathOf(const char* name) const { return dir.filePath(name).toStdString(); }

    // Binary mode writes bytes such as NUL, \r and \n unchanged, and the string's length decides
    // how many bytes are written.
    std::string writeFile(const char* name, const std::string& bytes) const {
        const std::string path = pathOf(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Returns one pixel as red, green, blue, alpha. It uses ints, so a failed comparison prints
    // numbers rather than characters.
    static std::array<int, 4> bytesAt(const RgbaImage& image, int x, int y) {
        const std::uint8_t* p = image.pixel(x, y);
        return {p[0], p[1], p[2], p[3]};
    }

    QTemporaryDir dir;
};

// The half-transparent pixel must come back as 200, 100, 50, 128. Premultiplied storage would have
// scaled its colour down to about half.
TEST_F(ImageFileReaderTest, PngKeepsItsComponentsAndUnpremultipliedAlpha) {
    QImage png(3, 2, QImage::Format_RGBA8888);
    png.fill(QColor(10, 20, 30));
    png.setPixelColor(2, 1, QColor(200, 100, 50, 128));
    const std::string path = pathOf("picture.png");
    ASSERT_TRUE(png.save(QString::fromStdString(path)));

    const auto image = readImageFile(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(bytesAt(*image, 0, 0), (std::array<int, 4>{10, 20, 30, 255}));
    EXPECT_EQ(bytesAt(*image, 2, 1), (std::array<int, 4>{200, 100, 50, 128}));
}

TEST_F(ImageFileReaderTest, AnimatedGifGivesItsLastImage) {
    // A 4 x 3 GIF whose frames are 12 palette indices each: 0 white, 1 red, 2 blue, 3 black. In
    // the last frame, index 5 is x = 1, y = 1 (5 = 1 * 4 + 1), which is why pixel (1, 1) is
    // expected black while (0, 0) is blue.
    test::GifFile gif(4, 3, {{{255, 255, 255}, {200, 0, 0}, {0, 0, 200}, {0, 0, 0}}});
    gif.addFrame(std::vector<std::uint8_t>(12, 1)); // red
    std::vector<std::uint8_t> last(12, 2);          // blue, one black pixel
    last[5] = 3;
    gif.addFrame(last);
    const auto image = readImageFile(writeFile("animated.gif", gif.bytes()));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(bytesAt(*image, 0, 0), (std::array<int, 4>{0, 0, 200, 255}));
    EXPECT_EQ(bytesAt(*image, 1, 1), (std::array<int, 4>{0, 0, 0, 255}));
}

TEST_F(ImageFileReaderTest, SingleImageGif) {
    test::GifFile gif(2, 2, {{{255, 255, 255}, {200, 0, 0}, {0, 0, 200}, {0, 0, 0}}});
    // Indices in row order, so pixel (1, 0) is index 1 (red) and (0, 1) is index 2 (blue).
    gif.addFrame({0, 1, 2, 3});
    const auto image = readImageFile(writeFile("still.gif", gif.bytes()));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(bytesAt(*image, 1, 0), (std::array<int, 4>{200, 0, 0, 255}));
    EXPECT_EQ(bytesAt(*image, 0, 1), (std::array<int, 4>{0, 0, 200, 255}));
}

TEST_F(ImageFileReaderTest, EveryInstalledFormatDecodesToTheSameImage) {
    // Flat colors, so that lossy formats keep them close.
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(QColor(20, 140, 220));
    for (int y = 0; y < 8; ++y) {
        for (int x = 8; x < 16; ++x) {
            picture.setPixelColor(x, y, QColor(230, 200, 40));
        }
    }
    // Formats that this Qt installation cannot write are skipped rather than failed.
    const auto writable = QImageWriter::supportedImageFormats();
    for (const char* format : {"png", "jpg", "bmp", "tif", "webp"}) {
        if (!writable.contains(format)) {
            continue;
        }
        const std::string path = pathOf((std::string("picture.") + format).c_str());
        ASSERT_TRUE(picture.save(QString::fromStdString(path), format, 100)) << format;
        const auto image = readImageFile(path);
        ASSERT_TRUE(image.has_value()) << format;
        EXPECT_EQ(image->width, 16) << format;
        EXPECT_EQ(image->height, 8) << format;
        // Both samples lie four or more pixels from the colour boundary at x = 8, where lossy
        // compression smears colours. A tolerance of 6 per component covers the rest.
        const auto left = bytesAt(*image, 2, 4);
        const auto right = bytesAt(*image, 13, 4);
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_NEAR(left[c], (std::array<int, 3>{20, 140, 220})[c], 6) << format;
            EXPECT_NEAR(right[c], (std::array<int, 3>{230, 200, 40})[c], 6) << format;
        }
        EXPECT_EQ(left[3], 255) << format;
    }
}

TEST_F(ImageFileReaderTest, DecodesExactlyAsQtConvertsTheImage) {
    // Large enough to be turned into bytes on several threads; noisy, with an odd width.
    QImage picture(1101, 503, QImage::Format_ARGB32);
    // A fixed-seed linear congruential generator makes the noisy image the same on every run. Red
    // and green follow x and y modulo 256, while blue and alpha come from the generator's upper
    // bits.
    std::uint32_t state = 12345;
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = qRgba(x % 256, y % 256, static_cast<int>(state >> 24),
                           static_cast<int>(state >> 16) & 0xff);
        }
    }
    // Tagged as Display P3, so the reader has to convert this file's colours to sRGB.
    QImage p3 = picture.convertToFormat(QImage::Format_RGB32);
    p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    struct Case {
        const char* name;
        QImage image;
        const char* format;
    };
    const Case cases[] = {
        {"photo.jpg", picture.convertToFormat(QImage::Format_RGB32), "jpg"}, // decoded in place
        {"p3.jpg", p3, "jpg"},         // decoded in place, then converted to sRGB
        {"alpha.png", picture, "png"}, // straight alpha
        {"opaque.bmp", picture.convertToFormat(QImage::Format_RGB32), "bmp"},
    };
    for (const Case& c : cases) {
        const std::string path = pathOf(c.name);
        ASSERT_TRUE(c.image.save(QString::fromStdString(path), c.format, 90)) << c.name;
        // Builds the expected bytes the way Qt would: apply the orientation, convert to RGBA8888,
        // then convert to sRGB only when the file has a valid colour space other than sRGB.
        QImageReader reader(QString::fromStdString(path));
        reader.setAutoTransform(true);
        QImage expected = reader.read();
        expected.convertTo(QImage::Format_RGBA8888);
        if (expected.colorSpace().isValid() && expected.colorSpace() != QColorSpace::SRgb) {
            expected.convertToColorSpace(QColorSpace::SRgb);
        }
        const auto image = readImageFile(path);
        ASSERT_TRUE(image.has_value()) << c.name;
        ASSERT_EQ(image->width, expected.width()) << c.name;
        ASSERT_EQ(image->height, expected.height()) << c.name;
        bool same = true;
        // Compares width * 4 bytes per row, which ignores any padding at the end of Qt's scan
        // lines. The loop stops at the first row that differs.
        for (int y = 0; y < expected.height() && same; ++y) {
            same = std::memcmp(image->pixel(0, y), expected.constScanLine(y),
                               static_cast<std::size_t>(expected.width()) * 4) == 0;
        }
        EXPECT_TRUE(same) << c.name;
    }
}

TEST_F(ImageFileReaderTest, OrientationTagIsApplied) {
    // Stored as 8 x 4, left half red; tagged to be shown turned a quarter clockwise, so the
    // user sees it 4 x 8 with the red half on top.
    QImage stored(8, 4, QImage::Format_RGB32);
    stored.fill(QColor(0, 0, 255));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            stored.setPixelColor(x, y, QColor(255, 0, 0));
        }
    }
    // Encoded in memory so that the Exif segment can be spliced in before the file is written.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(stored.save(&buffer, "jpg", 100));
    // An Exif segment right after the start marker: orientation 6, turn 90 degrees clockwise.
    const char exif[] = "\xFF\xE1\x00\x22"
                        "Exif\0\0"
                        "MM\0\x2A\0\0\0\x08"
                        "\0\x01"
                        "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0"
                        "\0\0\0\0";
    // Offset 2 is just past the two-byte start marker. Subtracting 1 drops the literal's
    // terminating NUL but keeps its embedded zero bytes.
    jpeg.insert(2, QByteArray(exif, sizeof exif - 1));
    const std::string path = writeFile("turned.jpg", jpeg.toStdString());

    const auto image = readImageFile(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 8);
    // After the turn the image is 4 x 8. Pixel (1, 1) in the top half must be mostly red and (1,
    // 6) in the bottom half mostly blue; the margin of 200 leaves room for JPEG error.
    EXPECT_GT(bytesAt(*image, 1, 1)[0], 200);
    EXPECT_GT(bytesAt(*image, 1, 6)[2], 200);
}

TEST_F(ImageFileReaderTest, EmbeddedProfileIsConvertedToSRGB) {
    // A muted red in Display P3 is a more saturated red in sRGB numbers.
    QImage png(2, 2, QImage::Format_RGBA8888);
    png.fill(QColor(128, 64, 64));
    png.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const std::string path = pathOf("p3.png");
    ASSERT_TRUE(png.save(QString::fromStdString(path)));

    const auto image = readImageFile(path);
    ASSERT_TRUE(image.has_value());
    const auto pixel = bytesAt(*image, 0, 0);
    // Stored as 128, 64, 64, so in sRGB red must rise above 133 and green fall below 62, with
    // alpha still opaque.
    EXPECT_GT(pixel[0], 133);
    EXPECT_LT(pixel[1], 62);
    EXPECT_EQ(pixel[3], 255);
}

TEST_F(ImageFileReaderTest, WhatIsNotAnImageGivesNothing) {
    // Plain text, an empty file, a 16-byte file named cut.png, and a path that does not exist must
    // all give no value rather than an error.
    EXPECT_FALSE(readImageFile(writeFile("notes.txt", "just some text\n")).has_value());
    EXPECT_FALSE(readImageFile(writeFile("empty.png", "")).has_value());
    EXPECT_FALSE(
        readImageFile(writeFile("cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)))
            .has_value());
    EXPECT_FALSE(readImageFile(pathOf("missing.png")).has_value());
}

} // namespace
} // namespace tw::qt
