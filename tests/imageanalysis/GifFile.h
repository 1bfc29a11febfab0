// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tw::test {

// Writes GIF files for the decoder tests (the image library reads GIF but cannot write it).
// Up to four palette colors; every frame covers the whole picture. The pixel codes are stored
// without compression: a clear code before every two pixels keeps the code width at 3 bits.
class GifFile {
public:
    using Rgb = std::array<std::uint8_t, 3>;

    GifFile(int width, int height, std::array<Rgb, 4> palette)
        : width_(width), height_(height), palette_(palette) {}

    // One frame: a palette index per pixel, row by row.
    void addFrame(const std::vector<std::uint8_t>& indices) { frames_.push_back(indices); }

    std::string bytes() const {
        std::string out = "GIF89a";
        put16(out, width_);
        put16(out, height_);
        out += static_cast<char>(0x91); // global color table of 4 entries
        out += '\0';                    // background index
        out += '\0';                    // aspect ratio
        for (const Rgb& c : palette_) {
            out.append(reinterpret_cast<const char*>(c.data()), 3);
        }
        for (const auto& frame : frames_) {
            // Graphic control: 0.1 s delay, frames replace each other.
            out += "\x21\xF9\x04\x04\x0A";
            out += '\0';
            out += '\0';
            out += '\0';
            out += '\x2C';
            put16(out, 0);
            put16(out, 0);
            put16(out, width_);
            put16(out, height_);
            out += '\0';
            out += '\x02'; // minimum code size
            appendSubBlocks(out, codes(frame));
            out += '\0';
        }
        out += '\x3B';
        return out;
    }

private:
    static void put16(std::string& out, int v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    }

    static std::string codes(const std::vector<std::uint8_t>& indices) {
        constexpr unsigned clear = 4, end = 5;
        std::string data;
        unsigned buffer = 0, bits = 0;
        const auto emit = [&](unsigned code) {
            buffer |= code << bits;
            bits += 3;
            while (bits >= 8) {
                data += static_cast<char>(buffer & 0xFF);
                buffer >>= 8;
                bits -= 8;
            }
        };
        for (std::size_t i = 0; i < indices.size(); ++i) {
            if (i % 2 == 0) {
                emit(clear);
            }
            emit(indices[i]);
        }
        emit(end);
        if (bits > 0) {
            data += static_cast<char>(buffer & 0xFF);
        }
        return data;
    }

    static void appendSubBlocks(std::string& out, const std::string& data) {
        for (std::size_t i = 0; i < data.size(); i += 255) {
            const std::size_t n = std::min<std::size_t>(255, data.size() - i);
            out += static_cast<char>(n);
            out += data.substr(i, n);
        }
    }

    int width_;
    int height_;
    std::array<Rgb, 4> palette_;
    std::vector<std::vector<std::uint8_t>> frames_;
};

} // namespace tw::test
