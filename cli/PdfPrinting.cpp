// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfPrinting.h"

#include "ModuleLoader.h"
#include "QtModuleEntries.h"

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tw::cli {

namespace {

// Standard error, and with it that of every process started meanwhile (the engine's), led into
// a file in memory while this lives.
class HeldBackStandardError {
public:
    // memfd_create makes an anonymous file in memory. dup2 onto descriptor 2 clears close-on-exec
    // for that descriptor, so child processes started meanwhile inherit it and write into the
    // memory file.
    HeldBackStandardError() {
        held_ = ::memfd_create("tintwell-cli-engine-messages", MFD_CLOEXEC);
        if (held_ < 0) {
            return; // the messages are shown as they come
        }
        // Flushing first sends text already buffered for stderr to the real stream before the
        // redirect.
        std::fflush(stderr);
        // A close-on-exec copy of the original stderr, kept for restore. If the copy or the
        // redirect fails, held_ is dropped and messages go straight through.
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved_ < 0 || ::dup2(held_, STDERR_FILENO) < 0) {
            ::close(held_);
            held_ = -1;
        }
    }
    // Destruction restores stderr without showing anything, so the messages of a successful print
    // are thrown away.
    ~HeldBackStandardError() {
        restore();
        if (held_ >= 0) {
            ::close(held_);
        }
    }
    HeldBackStandardError(const HeldBackStandardError&) = delete;
    HeldBackStandardError& operator=(const HeldBackStandardError&) = delete;

    // Standard error as it was; then the last lines held back are written to it.
    void showHeldBack() {
        // Stderr is restored first, so the held text goes to the real stream and not back into the
        // memory file.
        restore();
        if (held_ < 0) {
            return;
        }
        // Only the last 16 KiB are shown. For example, with 40000 bytes held, reading starts at
        // 40000 - 16384 = 23616.
        constexpr off_t kShown = 16 << 10;
        const off_t size = ::lseek(held_, 0, SEEK_END);
        off_t at = size > kShown ? size - kShown : 0;
        std::array<char, 4096> buffer{};
        ssize_t n = 0;
        // pread takes an explicit offset, so the file position left by lseek does not matter. The
        // loop stops at end of file (0) or on an error (-1).
        while ((n = ::pread(held_, buffer.data(), buffer.size(), at)) > 0) {
            std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), stderr);
            at += n;
        }
        std::fflush(stderr);
    }

private:
    void restore() {
        if (saved_ >= 0) {
            // Flushing before the switch puts stdio's buffered text into the memory file and not
            // onto the restored stream.
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }

    int held_ = -1;
    int saved_ = -1;
};

// This is the module's receiver callback, and context is the caller's vector. assign replaces its
// contents, so only the last hand-over would be kept.
void receivePdf(void* context, const char* bytes, std::size_t size) {
    auto& pdf = *static_cast<std::vector<std::uint8_t>*>(context);
    pdf.assign(bytes, bytes + size);
}

} // namespace

platform::Expected<std::vector<std::uint8_t>> printPageToPdf(const std::string& html) {
    const auto failed = [](std::string reason) {
        return platform::Problem{platform::ProblemKind::pdfFailed, std::move(reason), {}, {}};
    };
    // A failure to load the module is reported as pdfFailed, with the loader's detail in
    // parentheses.
    const auto entry = loadModuleEntry(TINTWELL_CLI_PDF_MODULE, TINTWELL_CLI_PRINT_PDF);
    if (!entry) {
        return failed("this build has no web engine to print PDF files (" + entry.problem().detail +
                      ")");
    }
    // The address from dlsym is cast to the function type declared for this versioned symbol.
    const auto print = reinterpret_cast<TintwellCliPrintPdf>(*entry);
    std::array<char, 1024> reason{};
    std::vector<std::uint8_t> pdf;
    // Messages are held only from here, so problems while loading the module are shown at once.
    // Destruction at either return restores stderr.
    HeldBackStandardError messages;
    // On a 0 result the reason buffer holds the module's NUL-terminated text. The buffer is
    // zero-filled beforehand, so the reason is empty if the module wrote none.
    if (print(html.data(), html.size(), receivePdf, &pdf, reason.data(), reason.size()) == 0) {
        messages.showHeldBack();
        return failed(reason.data());
    }
    return pdf;
}

} // namespace tw::cli
