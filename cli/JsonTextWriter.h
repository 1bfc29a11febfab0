// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tw::cli {

// Pretty-printed JSON written as it is made, laid out as nlohmann::json's dump(2, ' ', false,
// replace) lays it out: two-space indents, "key": value, keys in the order given. What is made
// is handed to the output a few tens of kilobytes at a time, so that a document far larger than
// memory (a long text that many records share, printed once per record) is never held.
// Texts that are not UTF-8 are written with U+FFFD in place of each faulty sequence.
class JsonTextWriter {
public:
    using Output = std::function<void(std::string_view)>;

    explicit JsonTextWriter(Output output);
    // What is still held is not handed on: call finish().
    ~JsonTextWriter() = default;
    JsonTextWriter(const JsonTextWriter&) = delete;
    JsonTextWriter& operator=(const JsonTextWriter&) = delete;

    // A value of an object is announced by its key; a value of an array by itself.
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    void text(std::string_view value);
    // A small value (a number, a color, a date) written whole.
    void value(const nlohmann::json& value);
    // Hands on what is held.
    void finish();

private:
    void beforeValue();
    void open(char bracket);
    void close(char bracket);
    void newLine(std::size_t depth);
    void escaped(std::string_view text);
    void spill();

    Output output_;
    std::string held_;
    // Per open object or array: whether it has a member yet.
    std::vector<bool> filled_;
    bool afterKey_ = false;
};

} // namespace tw::cli
