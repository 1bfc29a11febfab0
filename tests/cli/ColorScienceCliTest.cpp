// SPDX-License-Identifier: GPL-3.0-or-later
// tintwell-cli convert, contrast, simulate, delta and audit, and the CSS texts every COLOR
// argument takes, run as a user runs them.

#include "support/CliFolderTest.h"
#include "support/CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using tw::testing::runCli;

// Stricter than `run` in CliTest: besides status 0, stderr must be empty, and only stdout is
// returned.
std::string out(const std::vector<std::string>& args) {
    const auto r = runCli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    return r.out;
}

// The forms the tool read before CSS texts keep their meaning; CSS texts read as CSS does.
TEST(CliColorArgument, CssTextsAndEarlierForms) {
    // An rgb() alpha of 50% does not show in the six-digit hex. "#fff" expands to #ffffff, while a
    // bare "fff" reads as the number 000fff. An in-gamut Display P3 color keeps the displayP3
    // space.
    struct Case {
        const char* color;
        const char* hex;
        const char* space;
    };
    const Case cases[] = {
        {"oklch(0.7 0.15 200)", "#00b7c0", "deviceRGB"},
        {"lab(60 -100 50)", "#00a556", "deviceRGB"},
        {"hwb(200 20% 40%)", "#337799", "deviceRGB"},
        {"rgb(255 128 0 / 50%)", "#ff8000", "deviceRGB"},
        {"BEIGE", "#f5f5dc", "deviceRGB"},
        {"#fff", "#ffffff", "deviceRGB"},
        // A Display P3 color inside its gamut stays one (its components shown as they are).
        {"color(display-p3 1 0.25 0)", "#ff4000", "displayP3"},
        {"ff8000", "#ff8000", "deviceRGB"},
        {"fff", "#000fff", "deviceRGB"}, // short hash-less texts are still numbers
        {"0XFF8000", "#ff8000", "deviceRGB"},
        {"srgb:0.2,0.4,0.6", "#336699", "sRGB"},
    };
    for (const auto& c : cases) {
        const auto j = nlohmann::json::parse(out({"info", c.color, "--json"}));
        EXPECT_EQ(j["hex"], c.hex) << c.color;
        EXPECT_EQ(j["color"]["space"], c.space) << c.color;
    }
    // Rejected texts: oklch with two components, any cmyk() text, an unknown name, and lab with
    // commas. Each must exit 2 with one stderr line that quotes the input in single quotes.
    for (const char* bad : {"oklch(1 2)", "cmyk(0, 0, 0, 0)", "nocolor", "lab(50, 0, 0)"}) {
        const auto r = runCli({"info", bad});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(r.out.empty()) << bad;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(std::string("'") + bad + "'"), std::string::npos) << r.err;
    }
}

// Each conversion prints one text and a newline. Neutral #808080 gets chroma 0 and hue `none`.
// Out-of-gamut oklch and Display P3 inputs are mapped into the hex gamut. An alpha of 0.5 adds the
// digits 80. Display P3 converted to display-p3 comes back unchanged.
TEST(CliConvert, OneCssTextPerNotation) {
    struct Case {
        const char* color;
        const char* to;
        const char* text;
    };
    const Case cases[] = {
        {"#ff8000", "oklch", "oklch(0.73189 0.1858 52.98)"},
        {"#ff8000", "oklab", "oklab(0.73189 0.11186 0.14836)"},
        {"#ff8000", "lab", "lab(67.82 45.49 74.84)"},
        {"#ff8000", "lch", "lch(67.82 87.58 58.71)"},
        {"#ff8000", "hwb", "hwb(30.12 0% 0%)"},
        {"#ff8000", "hsl", "hsl(30.12 100% 50%)"},
        {"#ff8000", "rgb", "rgb(255, 128, 0)"},
        {"#ff8000", "display-p3", "color(display-p3 0.9361 0.529 0.1987)"},
        {"#808080", "oklch", "oklch(0.59987 0 none)"},
        {"oklch(0.5 0.4 30)", "hex", "#c30000"},       // gamut-mapped
        {"color(display-p3 1 0 0)", "hex", "#ff0b0c"}, // gamut-mapped
        {"rgb(0 0 255 / 0.5)", "hex", "#0000ff80"},    // eight digits with an alpha
        {"color(display-p3 1 0 0)", "display-p3", "color(display-p3 1 0 0)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(out({"convert", c.color, "--to", c.to}), std::string(c.text) + "\n")
            << c.color << " " << c.to;
    }
    // These fail with 2: cmyk as a target, a missing `--to`, a missing color and an unreadable
    // color.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"convert", "#ff8000", "--to", "cmyk"},
                                               {"convert", "#ff8000"},
                                               {"convert", "--to", "hex"},
                                               {"convert", "nocolor", "--to", "hex"}}) {
        EXPECT_EQ(runCli(args).status, 2) << args.back();
    }
}

TEST(CliContrast, RatioLevelsAndSuggestions) {
    // The whole JSON text is compared, so key order and number formatting are fixed too. A ratio
    // of 4.478 fails normal-text AA but passes large-text AA and graphics AA.
    EXPECT_EQ(out({"contrast", "#777777", "white", "--json"}),
              "{\"ratio\": 4.478089453577214, \"normalText\": {\"AA\": false, \"AAA\": false}, "
              "\"largeText\": {\"AA\": true, \"AAA\": false}, \"graphics\": {\"AA\": true}}\n");
    const auto j =
        nlohmann::json::parse(out({"contrast", "#767676", "#fff", "--json", "--suggest"}));
    EXPECT_NEAR(j["ratio"].get<double>(), 4.5422, 1e-4);
    EXPECT_EQ(j["normalText"]["AA"], true);
    EXPECT_EQ(j["normalText"]["AAA"], false);
    // #767676 already passes AA, so the AA suggestion is that color itself. Gray on gray gets a
    // null AAA suggestion.
    EXPECT_EQ(j["suggestions"]["AA"], "#767676");
    EXPECT_EQ(j["suggestions"]["AAA"], "#595959");
    EXPECT_TRUE(nlohmann::json::parse(
                    out({"contrast", "gray", "gray", "--json", "--suggest"}))["suggestions"]["AAA"]
                    .is_null());

    const std::string text = out({"contrast", "#777777", "white", "--suggest"});
    // The text output truncates the ratio: 4.478 prints as 4.47, not 4.48, and 4.5422 as 4.54.
    EXPECT_NE(text.find("4.47:1"), std::string::npos) << text;
    EXPECT_NE(text.find("Normal text  AA fail"), std::string::npos) << text;
    EXPECT_NE(text.find("#767676  4.54:1"), std::string::npos) << text;
    // A missing second color and an unreadable second color both exit 2.
    EXPECT_EQ(runCli({"contrast", "#777777"}).status, 2);
    EXPECT_EQ(runCli({"contrast", "#777777", "nocolor"}).status, 2);
}

TEST(CliSimulate, PrintsTheSimulatedColor) {
    struct Case {
        std::vector<std::string> args;
        const char* hex;
    };
    // Severity 0 leaves red unchanged. Achromatopsia turns red into #7f7f7f. Neutral gray stays
    // unchanged under tritanopia.
    const Case cases[] = {
        {{"simulate", "red", "--as", "protanopia"}, "#6d5f00"},
        {{"simulate", "red", "--as", "protanomaly", "--severity", "0"}, "#ff0000"},
        {{"simulate", "red", "--as", "achromatopsia"}, "#7f7f7f"},
        {{"simulate", "#808080", "--as", "tritanopia"}, "#808080"},
    };
    for (const auto& c : cases) {
        // `args[3]` is the `--as` value and labels the failure.
        EXPECT_EQ(out(c.args), std::string(c.hex) + "\n") << c.args[3];
    }
    // Errors: an unknown vision type, a missing `--as`, a severity above 1 or not a number, and
    // any severity given with protanopia.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"simulate", "red", "--as", "colorblind"},
             {"simulate", "red"},
             {"simulate", "red", "--as", "protanomaly", "--severity", "1.5"},
             {"simulate", "red", "--as", "protanomaly", "--severity", "half"},
             {"simulate", "red", "--as", "protanopia", "--severity", "0.5"}}) {
        const auto r = runCli(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(CliDelta, PrintsCiede2000) {
    // CIEDE2000 is printed with four decimals. Identical colors give 0.0000, and a single color
    // exits 2.
    EXPECT_EQ(out({"delta", "#ff8000", "#0080ff"}), "56.7064\n");
    EXPECT_EQ(out({"delta", "lab(50 2.5 0)", "lab(73 25 -18)"}), "27.1492\n");
    EXPECT_EQ(out({"delta", "red", "red"}), "0.0000\n");
    EXPECT_EQ(runCli({"delta", "red"}).status, 2);
}

class CliAudit : public tw::testsupport::CliFolderTest {};

// Gray 118 becomes #767676 with a contrast of 4.5422 against white. The near-identical grays 118
// and 119 form pair {2,3} in normal vision. Deuteranopia also pairs red with green, {0,1}. The
// default threshold is 10.
TEST_F(CliAudit, PairsPerViewAndContrasts) {
    const auto gpl = write("chart.gpl", "GIMP Palette\nName: Chart\n#\n"
                                        "214  39  40\tred\n"
                                        " 44 160  44\tgreen\n"
                                        "118 118 118\tgray\n"
                                        "119 119 119\tgray too\n");
    const auto library = path("lib.tintwell");
    // The palette is imported first because audit reads only a library file. The palette can then
    // be selected by title ("Chart") or by index ("0").
    ASSERT_EQ(runCli({"import", "gpl", gpl, "--into", library}).status, 0);

    const auto j = nlohmann::json::parse(out({"audit", library, "--palette", "Chart", "--json"}));
    EXPECT_EQ(j["palette"], "Chart");
    EXPECT_EQ(j["threshold"], 10.0);
    ASSERT_EQ(j["colors"].size(), 4u);
    EXPECT_EQ(j["colors"][2]["hex"], "#767676");
    EXPECT_NEAR(j["colors"][2]["contrast"]["white"].get<double>(), 4.5422, 1e-4);
    ASSERT_EQ(j["views"].size(), 4u);
    // Collects each view's pairs as (first, second) indexes, in output order.
    const auto pairs = [&](std::size_t view) {
        std::vector<std::pair<int, int>> list;
        for (const auto& p : j["views"][view]["pairs"]) {
            list.emplace_back(p["first"].get<int>(), p["second"].get<int>());
        }
        return list;
    };
    EXPECT_EQ(j["views"][0]["vision"], "normal");
    EXPECT_EQ(pairs(0), (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(j["views"][2]["vision"], "deuteranopia");
    EXPECT_EQ(pairs(2), (std::vector<std::pair<int, int>>{{0, 1}, {2, 3}}));

    // Pairs found still exit 0; a tighter threshold finds fewer.
    const auto strict = nlohmann::json::parse(
        out({"audit", library, "--palette", "0", "--threshold", "0.1", "--json"}));
    EXPECT_TRUE(strict["views"][0]["pairs"].empty());
    const std::string text = out({"audit", library, "--palette", "0"});
    EXPECT_NE(text.find("Deuteranopia: 2 pairs"), std::string::npos) << text;

    // These fail with 2: no palette, index 9, a negative or non-numeric threshold, and a missing
    // library.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"audit", library},
             {"audit", library, "--palette", "9"},
             {"audit", library, "--palette", "0", "--threshold", "-1"},
             {"audit", library, "--palette", "0", "--threshold", "ten"},
             {"audit", path("missing.tintwell"), "--palette", "0"}}) {
        const auto r = runCli(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

} // namespace
