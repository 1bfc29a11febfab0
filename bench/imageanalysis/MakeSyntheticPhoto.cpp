// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the benchmark's synthetic photograph as an image file, for timing and measuring the
// memory of a whole 'tintwell-cli image' run: make_synthetic_photo OUT.jpg [WIDTH HEIGHT [white]]
// "white" writes a blank white image instead, which needs the second pass.

#include "SyntheticPhoto.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4 && argc != 5) {
        std::cerr << "usage: make_synthetic_photo OUT.jpg [WIDTH HEIGHT [white]]\n";
        return 2;
    }
    const int width = argc >= 4 ? std::atoi(argv[2]) : 4000;
    const int height = argc >= 4 ? std::atoi(argv[3]) : 3000;
    const bool white = argc == 5 && std::string(argv[4]) == "white";
    if (width <= 0 || height <= 0) {
        std::cerr << "make_synthetic_photo: bad size\n";
        return 2;
    }
    tw::RgbaImage photo =
        white ? tw::RgbaImage(width, height) : tw::bench::syntheticPhoto(width, height);
    if (white) {
        std::fill(photo.pixels.begin(), photo.pixels.end(), std::uint8_t{255});
    }
    const QImage image(photo.pixels.data(), width, height, width * 4, QImage::Format_RGBA8888);
    if (!image.save(QString::fromLocal8Bit(argv[1]), nullptr, 92)) {
        std::cerr << "make_synthetic_photo: could not write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
