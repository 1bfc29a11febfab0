// SPDX-License-Identifier: GPL-3.0-or-later
// Runs tintwell-cli as a user would and checks its output contract.

#include "support/CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Result = tw::testing::CliResult;

// `run` returns the exit status together with the captured stdout and stderr.
Result run(const std::vector<std::string>& args) {
    return tw::testing::runCli(args);
}

// A nonzero status is reported with stderr, but the output is still parsed. Output that is not
// JSON makes `parse` throw, which fails the test.
nlohmann::json runJson(const std::vector<std::string>& args) {
    const Result r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

// `ASSERT_TRUE` inside a void helper leaves only the helper, so the caller's own checks still run
// after a non-object is found.
void expectColorShape(const nlohmann::json& c) {
    ASSERT_TRUE(c.is_object()) << c;
    EXPECT_TRUE(c["space"].is_string());
    EXPECT_TRUE(c["model"].is_number_integer());
    EXPECT_TRUE(c["components"].is_array());
    EXPECT_TRUE(c["alpha"].is_number());
}

// For #ff8000, 128/255 is about 50%, which gives `rgb(100%,50%,0%)` and a hue of 30°. The parsed
// color stays deviceRGB, while the contrast color is calibratedRGB.
TEST(CliInfo, JsonCarriesEveryTextAndNotation) {
    const auto j = runJson({"info", "#ff8000", "--json"});
    expectColorShape(j["color"]);
    EXPECT_EQ(j["color"]["space"], "deviceRGB");
    EXPECT_EQ(j["color"]["model"], 1);
    EXPECT_EQ(j["rgb"], "255, 128, 000");
    EXPECT_EQ(j["rgbPercent"], "rgb(100%,50%,0%)");
    EXPECT_EQ(j["hex"], "#ff8000");
    EXPECT_EQ(j["hex2"], "#FF8000");
    EXPECT_EQ(j["hue"], "30\u00B0");
    EXPECT_EQ(j["saturation"], "100%");
    EXPECT_EQ(j["brightness"], "100%");
    EXPECT_EQ(j["alpha"], "1.000");
    EXPECT_EQ(j["cmyk"], "0%, 50%, 100%, 0%");
    EXPECT_TRUE(j["colorAsText"].is_string());
    expectColorShape(j["contrastColor"]);
    EXPECT_EQ(j["contrastColor"]["space"], "calibratedRGB");
    // The notation keys are not contiguous. Each listed key must be present, and further keys are
    // not ruled out.
    for (const char* n : {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                          "11", "12", "13", "14", "15", "16", "22", "44", "55", "66", "144"}) {
        EXPECT_TRUE(j["notations"].contains(n)) << n;
    }
    EXPECT_EQ(j["notations"]["4"], "100%,50%,0%");
    // The CMYK representation gives the middle channel as 127, while the rgb text gives 128.
    EXPECT_EQ(j["representations"]["colorToCMYKRepresentation"], "cmyk(000, 127, 255, 000)");
    EXPECT_EQ(j["representations"]["javaRepresentation"], "new Color(255, 128, 0)");
}

// The prefix selects how the components are read. `device` takes a fourth component as alpha,
// which the hex ignores. `srgb` 0.2/0.4/0.6 times 255 gives 51/102/153, that is 33/66/99.
// Calibrated 0.5 gives 127.5, shown as 7f.
TEST(CliInfo, ColorForms) {
    struct Case {
        const char* color;
        const char* hex;
        const char* space;
    };
    const Case cases[] = {
        {"calibrated:1,0.5,0", "#ff7f00", "calibratedRGB"},
        {"device:0,0,1,0.5", "#0000ff", "deviceRGB"},
        {"srgb:0.2,0.4,0.6", "#336699", "sRGB"},
        {"white:0.5", "#7f7f7f", "calibratedRGB"}, // read in calibrated RGB, as the app does
        {"cmyk:0,1,1,0", "#ff0000", "calibratedRGB"},
        {"hsb:0,1,1", "#ff0000", "calibratedRGB"},
        {"0XFF8000", "#ff8000", "deviceRGB"},
    };
    for (const auto& c : cases) {
        const auto j = runJson({"info", c.color, "--json"});
        EXPECT_EQ(j["hex"], c.hex) << c.color;
        EXPECT_EQ(j["color"]["space"], c.space) << c.color;
    }
}

TEST(CliScheme, FiveColorsOrNull) {
    // For red, kind 5 gives five colors with white at index 0, green at 1 and blue at 3.
    const auto j = runJson({"scheme", "#ff0000", "--kind", "5", "--json"});
    EXPECT_EQ(j["kind"], 5);
    ASSERT_EQ(j["colors"].size(), 5u);
    for (const auto& s : j["colors"]) {
        expectColorShape(s);
        EXPECT_TRUE(s["hex"].is_string());
        EXPECT_TRUE(s["rgb"].is_string());
        EXPECT_TRUE(s["colorAsText"].is_string());
    }
    EXPECT_EQ(j["colors"][1]["hex"], "#00ff00");
    EXPECT_EQ(j["colors"][3]["hex"], "#0000ff");
    EXPECT_EQ(j["colors"][0]["hex"], "#ffffff");
    // Kind 10 yields null colors. Leaving out `--kind` reports kind 222.
    EXPECT_TRUE(runJson({"scheme", "#ff0000", "--kind", "10", "--json"})["colors"].is_null());
    EXPECT_EQ(runJson({"scheme", "#ff0000", "--json"})["kind"], 222);
}

TEST(CliNames, NearestAndMatching) {
    EXPECT_EQ(runJson({"name", "5539cc", "--json"})["name"], "Blurple");
    EXPECT_EQ(runJson({"name", "#ffa500", "--dictionary", "CSS", "--json"})["name"], "orange");
    // "LIGHT" matches "Highlighter Green", so every word is matched as a case-insensitive
    // substring.
    const auto names = runJson({"names", "green", "LIGHT", "--json"})["names"];
    EXPECT_NE(std::find(names.begin(), names.end(), "Highlighter Green"), names.end());
    // With no words, all 900 names are returned.
    EXPECT_EQ(runJson({"names", "--json"})["names"].size(), 900u);
    // Without `--json`, only the name and a newline are printed.
    EXPECT_EQ(run({"name", "5539cc"}).out, "Blurple\n");
}

// Every case must exit 2 with empty stdout and some stderr. The "zz" case is also checked for a
// single stderr line that names the input.
TEST(CliErrors, BadInputExitsWithTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"info", "zz"},
        {"info", "calibrated:1,x,0"},
        {"info", "cmyk:1,0,0"},
        {"info"},
        {"info", "#fff", "--bogus"},
        {"scheme", "#fff", "--kind", "five"},
        {"scheme", "#fff", "--kind"},
        {"name", "#fff", "--dictionary", "Pantone"},
        {"frobnicate"},
    };
    for (const auto& args : cases) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_TRUE(r.out.empty()) << args[0];
        EXPECT_FALSE(r.err.empty()) << args[0];
    }
    const Result r = run({"info", "zz"});
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("zz"), std::string::npos);
}

} // namespace
