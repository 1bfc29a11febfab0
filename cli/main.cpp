// SPDX-License-Identifier: GPL-3.0-or-later
// tintwell-cli: the color core from the command line.

#include "CommandLine.h"
#include "Commands.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// One row of the command table: the name compared with argv[1], the function given the remaining
// arguments, and the usage text the help lists.
struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&);
    const char* usage;
};

// Lookup and the help text both follow this order, and the first exact name match wins. The image
// row exists only in builds that define TINTWELL_CLI_IMAGE.
constexpr Command kCommands[] = {
    {"info", tw::cli::runInfo,
     "info COLOR [--json]            every information text and notation"},
    {"scheme", tw::cli::runScheme, "scheme COLOR [--kind K] [--json] the five scheme colors"},
    {"name", tw::cli::runName, "name COLOR [--dictionary D] [--json] the nearest color name"},
    {"names", tw::cli::runNames, "names [WORD...] [--json]       xkcd names containing every word"},
    {"convert", tw::cli::runConvert,
     "convert COLOR --to hex|rgb|hsl|hwb|lab|lch|oklab|oklch|display-p3\n"
     "                                 the color as one CSS text"},
    {"contrast", tw::cli::runContrast,
     "contrast FOREGROUND BACKGROUND [--json] [--suggest]\n"
     "                                 WCAG 2 contrast ratio and levels; --suggest adds the\n"
     "                                 nearest foregrounds that pass AA and AAA"},
    {"simulate", tw::cli::runSimulate,
     "simulate COLOR --as DEFICIENCY [--severity S]\n"
     "                                 the color as seen with protanopia, deuteranopia,\n"
     "                                 tritanopia, protanomaly, deuteranomaly, tritanomaly\n"
     "                                 (severity 0 to 1, default 1) or achromatopsia"},
    {"delta", tw::cli::runDelta, "delta COLOR COLOR              CIEDE2000 difference"},
    {"audit", tw::cli::runAudit,
     "audit LIBRARY_FILE --palette INDEX|TITLE [--threshold D] [--json]\n"
     "                                 pairs of palette colors closer than D (default 10)\n"
     "                                 for normal vision, protanopia, deuteranopia and\n"
     "                                 tritanopia; each color's contrast on white and black"},
    {"export", tw::cli::runExport,
     "export ase|gpl|css|html|pdf LIBRARY_FILE --palette INDEX|TITLE -o OUT\n"
     "                                 a palette as a swatch file, GIMP palette, CSS custom\n"
     "                                 properties, web page or PDF"},
    {"import", tw::cli::runImport,
     "import xml|gpl|ase|aco FILE --into LIBRARY_FILE [--title T]\n"
     "                                 a ColorSchemer Studio, GIMP, swatch exchange or\n"
     "                                 Photoshop swatch palette into a library file"},
    {"preview", tw::cli::runPreview,
     "preview COLOR [--kind K] [--tag N] [--template FILE]\n"
     "                                 the preview page (tag 1 web, 2 stripes, 3 squares)"},
    {"pick", tw::cli::runPick,
     "pick [--format FORMAT] [--json]  a color from the screen (hex; a code-string number\n"
     "                                 or a notation name as 'info --json' lists them)"},
#ifdef TINTWELL_CLI_IMAGE
    {"image", tw::cli::runImage,
     "image FILE [--json]            edge and primary color of an image"},
#endif
    {"library", tw::cli::runLibrary,
     "library show FILE [--json]     a library, palette or history file as JSON\n"
     "  library build IN.json OUT      the keyed archive of such JSON\n"
     "  library check FILE             whether the file reads, and what it holds\n"
     "                                 (status 1: the file is damaged)"},
};

// A usage text can span several lines carrying their own indentation; only its first line gets the
// two leading spaces here.
void printUsage(std::ostream& out) {
    out << "usage: tintwell-cli COMMAND [ARGS]\n\ncommands:\n";
    for (const auto& c : kCommands) {
        out << "  " << c.usage << '\n';
    }
    out << "\nCOLOR is a CSS color ('#ff8000', 'rgb(255 128 0)', 'hsl()', 'hwb()', 'lab()',\n"
           "'lch()', 'oklab()', 'oklch(0.7 0.19 53)', 'color(display-p3 1 0.5 0)', a CSS\n"
           "name), a hex number ('ff8000', '0xFF8000') or one of\n"
           "  calibrated:r,g,b[,a]  device:r,g,b[,a]  srgb:r,g,b[,a]  p3:r,g,b[,a]\n"
           "  adobergb:r,g,b[,a]  white:w[,a]  cmyk:c,m,y,k[,a]  hsb:h,s,b[,a]\n"
           "with components from 0 to 1.\n\n"
           "Bad input and files that cannot be read: one line on standard error, status 2.\n";
}

// Every refusal is one line on standard error, whatever the message it comes from holds.
std::string oneLine(std::string text) {
    // Each newline or carriage return becomes a space, so "bad\nfile" prints as "bad file" and the
    // length stays the same.
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    // With no command, the usage goes to stderr with status 2. --help or -h as the first argument
    // prints it to stdout with status 0.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        printUsage(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? 2 : 0;
    }
    const std::string name = argv[1];
    // The command gets only the words after its name; the program name and command name are
    // dropped.
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& command : kCommands) {
        if (name == command.name) {
            // A command's own return value is the exit status. UsageError is caught before
            // std::exception, so bad input always gets 2 while other failures get 1.
            try {
                return command.run(args);
            } catch (const tw::cli::UsageError& e) {
                std::cerr << "tintwell-cli " << name << ": " << oneLine(e.what()) << '\n';
                return 2;
            } catch (const std::exception& e) {
                std::cerr << "tintwell-cli " << name << ": " << oneLine(e.what()) << '\n';
                return 1;
            }
        }
    }
    // An unknown command is bad input, so it gets status 2 like the refusals above.
    std::cerr << "tintwell-cli: unknown command '" << name << "' (see tintwell-cli --help)\n";
    return 2;
}
