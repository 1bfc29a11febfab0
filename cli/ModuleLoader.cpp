// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleLoader.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace tw::cli {

namespace {

// Reads the /proc/self/exe link to find the folder of the running executable. It returns an empty
// path when the link cannot be read, and the caller takes that to mean the module cannot be
// located.
std::filesystem::path executableFolder() {
    std::error_code failed;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::filesystem::path() : executable.parent_path();
}

} // namespace

platform::Expected<void*> loadModuleEntry(const std::string& fileName, const char* symbol) {
    // Every failure below becomes a moduleUnavailable problem that carries the module's file name.
    const auto unavailable = [&fileName](std::string reason) {
        return platform::Problem{
            platform::ProblemKind::moduleUnavailable, std::move(reason), fileName, {}};
    };
    const std::filesystem::path folder = executableFolder();
    if (folder.empty()) {
        return unavailable("cannot tell where tintwell-cli is installed, so " + fileName +
                           " cannot be found");
    }
    // An absolute path: the module is never looked up on the library search path.
    const std::string path = (folder / fileName).string();
    // RTLD_NOW resolves every symbol while loading, so a missing dependency fails here and not
    // partway through a command. RTLD_NODELETE keeps the module mapped, so the address returned
    // stays valid although the handle is never closed.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module == nullptr) {
        // dlerror can return null; the reason then falls back to a text naming the path.
        const char* reason = dlerror();
        return unavailable(reason != nullptr ? reason : "cannot load " + path);
    }
    void* entry = dlsym(module, symbol);
    if (entry == nullptr) {
        return unavailable(path + " has no entry point " + symbol +
                           " (a module of another version?)");
    }
    return entry;
}

} // namespace tw::cli
