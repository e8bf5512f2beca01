/*
 * Chooses where the store lives, makes sure it is a plain file and narrows its permissions, using
 * the standard library. A refusal returns false with its reason in error. StoreFiles hands out the
 * engine's own file system when one is set, and otherwise one shared PortableFiles.
 */
#include "platform/PortableFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

namespace fs = std::filesystem;

bool Refuse(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

}  // namespace

std::string PortableFiles::DataDir(const std::string& appFolder) const {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over in favour of HOME; with neither usable, the folder is
    // relative to the working directory.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + appFolder;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/" + appFolder;
    return appFolder;
}

bool PortableFiles::PrepareStoreFile(const std::string& path, std::string& error) {
    std::error_code ec;
    // Looks at the path itself without following a link; a plain status call would describe the
    // target and hide the link.
    const fs::file_status st = fs::symlink_status(path, ec);
    if (fs::is_symlink(st)) return Refuse(error, "'" + path + "' is a symbolic link; the store must be a plain file");
    if (fs::is_directory(st)) return Refuse(error, "'" + path + "' is a folder");
    if (fs::exists(st)) {
        if (!fs::is_regular_file(st)) return Refuse(error, "'" + path + "' is not a regular file");
        return true;
    }
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) return Refuse(error, "cannot create folder '" + parent.string() + "': " + ec.message());
    }
    // Append mode creates the file without emptying one that is already there.
    std::ofstream create(path, std::ios::binary | std::ios::app);
    if (!create) return Refuse(error, "cannot create '" + path + "'");
    return true;
}

void PortableFiles::RestrictToOwner(const std::string& path) {
    std::error_code ec;
    // Replaces the whole mode, leaving 0600.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ec);
}

engine::FileSystem& StoreFiles() {
    if (engine::FileSystem* host = engine::Files()) return *host;
    static PortableFiles portable;
    return portable;
}

}  // namespace platform
