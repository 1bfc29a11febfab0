// SPDX-License-Identifier: GPL-3.0-or-later
#include "JsonTextWriter.h"

#include <cstdio>

namespace tw::cli {

namespace {

// What is held before it is handed on.
constexpr std::size_t kPiece = 64u << 10;

// Appended as it is, never escaped, in place of each faulty UTF-8 sequence.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at text[at] (a byte of 0x80 or above); 0 when
// it is not one, and then bad is where it goes wrong: the byte to read again as a new start,
// or the end of the text.
std::size_t sequenceAt(std::string_view text, std::size_t at, std::size_t& bad) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // The leads 0x80–0xC1 and 0xF5–0xFF start no sequence, so only that one byte is replaced and
    // reading goes on at the next byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte gets the narrowed range; later bytes always need 0x80–0xBF. For E0
        // 80 80, the 0x80 lies below 0xA0, so bad is at+1 and the two 0x80 bytes are then each
        // replaced as lone bytes.
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        bad = at + 1;
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // A sequence cut off by the end of the text gives one replacement for all its remaining
        // bytes.
        if (at + i >= text.size()) {
            bad = text.size();
            return 0;
        }
        const unsigned char next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            bad = at + i;
            return 0;
        }
    }
    return length;
}

} // namespace

JsonTextWriter::JsonTextWriter(Output output) : output_(std::move(output)) {
    // The slack above kPiece takes the small overshoot that comes before spill() hands the piece
    // on.
    held_.reserve(kPiece + 64);
}

void JsonTextWriter::beginObject() {
    open('{');
}

void JsonTextWriter::endObject() {
    close('}');
}

void JsonTextWriter::beginArray() {
    open('[');
}

void JsonTextWriter::endArray() {
    close(']');
}

// A comma goes before every key but an object's first, and a key outside any open object gets
// neither comma nor new line. afterKey_ keeps the value that follows on the key's line.
void JsonTextWriter::key(std::string_view name) {
    if (!filled_.empty()) {
        if (filled_.back()) {
            held_ += ',';
        }
        filled_.back() = true;
        newLine(filled_.size());
    }
    escaped(name);
    held_ += ": ";
    afterKey_ = true;
}

void JsonTextWriter::text(std::string_view value) {
    beforeValue();
    escaped(value);
}

// Objects and arrays are walked member by member, so they get the same layout and escaping as
// hand-written ones. Their keys come in nlohmann::json's own order. Numbers, booleans and null are
// written with dump().
void JsonTextWriter::value(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::object:
        beginObject();
        for (const auto& [name, member] : value.items()) {
            key(name);
            this->value(member);
        }
        endObject();
        return;
    case nlohmann::json::value_t::array:
        beginArray();
        for (const auto& item : value) {
            this->value(item);
        }
        endArray();
        return;
    case nlohmann::json::value_t::string:
        text(value.get_ref<const std::string&>());
        return;
    default:
        beforeValue();
        held_ += value.dump();
        spill();
        return;
    }
}

// Hands on the rest, however small; this must be the last call, because the destructor drops
// whatever is still held.
void JsonTextWriter::finish() {
    if (!held_.empty()) {
        output_(held_);
        held_.clear();
    }
}

// An array item gets a comma (but for the first one) and a new line indented to its depth. A value
// at the top level gets neither.
void JsonTextWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!filled_.empty()) { // an item of an array
        if (filled_.back()) {
            held_ += ',';
        }
        filled_.back() = true;
        newLine(filled_.size());
    }
}

void JsonTextWriter::open(char bracket) {
    beforeValue();
    held_ += bracket;
    filled_.push_back(false);
}

void JsonTextWriter::close(char bracket) {
    // An empty object or array closes right after its bracket, as "{}", the way dump(2) writes it.
    // A filled one closes on its own line at the outer depth: [1] becomes "[", "  1", "]".
    const bool filled = !filled_.empty() && filled_.back();
    if (!filled_.empty()) {
        filled_.pop_back();
    }
    if (filled) {
        newLine(filled_.size());
    }
    held_ += bracket;
    spill();
}

void JsonTextWriter::newLine(std::size_t depth) {
    held_ += '\n';
    // Two spaces per open level: inside two levels, four spaces.
    held_.append(2 * depth, ' ');
    spill();
}

// Bytes that need no change are copied in runs from run up to i, never one at a time; copyRun also
// lets a piece be handed on.
void JsonTextWriter::escaped(std::string_view text) {
    held_ += '"';
    std::size_t run = 0; // start of the bytes copied as they are
    std::size_t i = 0;
    const auto copyRun = [&](std::size_t end) {
        held_.append(text.data() + run, end - run);
        run = end;
        spill();
    };
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::size_t bad = 0;
            if (const std::size_t length = sequenceAt(text, i, bad)) {
                i += length;
            } else {
                // Copies what came before the faulty sequence, then continues at bad, so the byte
                // that broke the sequence is read again as a possible start.
                copyRun(i);
                held_ += kReplacement;
                i = run = bad;
            }
        } else if (c < 0x20 || c == '"' || c == '\\') {
            copyRun(i);
            switch (c) {
            case '"':
                held_ += "\\\"";
                break;
            case '\\':
                held_ += "\\\\";
                break;
            case '\b':
                held_ += "\\b";
                break;
            case '\f':
                held_ += "\\f";
                break;
            case '\n':
                held_ += "\\n";
                break;
            case '\r':
                held_ += "\\r";
                break;
            case '\t':
                held_ += "\\t";
                break;
            default: {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", c);
                held_ += code;
            }
            }
            run = ++i;
        } else {
            ++i;
        }
        // A long run with nothing to escape is still handed on every kPiece bytes, so a huge text
        // is never held whole. i only stops between whole sequences, so no cut falls inside one.
        if (i - run >= kPiece) {
            copyRun(i);
        }
    }
    copyRun(text.size());
    held_ += '"';
}

void JsonTextWriter::spill() {
    // Pieces therefore hold at least kPiece bytes; only finish() hands on a shorter one.
    if (held_.size() >= kPiece) {
        output_(held_);
        held_.clear();
    }
}

} // namespace tw::cli
