// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleLoader.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace tw::cli {

namespace {

std::filesystem::path executableFolder() {
    std::error_code failed;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::filesystem::path() : executable.parent_path();
}

} // namespace

void* loadModuleEntry(const std::string& fileName, const char* symbol, std::string& error) {
    const std::filesystem::path folder = executableFolder();
    if (folder.empty()) {
        error = "cannot tell where tintwell-cli is installed, so " + fileName + " cannot be found";
        return nullptr;
    }
    // An absolute path: the module is never looked up on the library search path.
    const std::string path = (folder / fileName).string();
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load " + path;
        return nullptr;
    }
    void* entry = dlsym(module, symbol);
    if (entry == nullptr) {
        error = path + " has no entry point " + symbol + " (a module of another version?)";
    }
    return entry;
}

} // namespace tw::cli
