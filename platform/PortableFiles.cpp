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
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + appFolder;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/" + appFolder;
    return appFolder;
}

bool PortableFiles::PrepareStoreFile(const std::string& path, std::string& error) {
    std::error_code ec;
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
    std::ofstream create(path, std::ios::binary | std::ios::app);
    if (!create) return Refuse(error, "cannot create '" + path + "'");
    return true;
}

void PortableFiles::RestrictToOwner(const std::string& path) {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ec);
}

std::unique_ptr<engine::FileLock> PortableFiles::LockStore(const std::string& path, std::string& error, bool& held) {
    held = false;
    (void)path, (void)error;
    return std::make_unique<engine::FileLock>();
}

bool PortableFiles::Rename(const std::string& from, const std::string& to, std::string& error) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return Refuse(error, "'" + to + "' exists already");
    fs::rename(from, to, ec);
    if (ec) return Refuse(error, "cannot rename '" + from + "': " + ec.message());
    return true;
}

bool PortableFiles::WriteWhole(const std::string& path, const std::string& text, std::string& error) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return Refuse(error, "cannot write '" + temporary + "'");
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) return Refuse(error, "cannot write '" + path + "': " + ec.message());
    return true;
}

bool PortableFiles::Remove(const std::string& path, std::string& error) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) return Refuse(error, "cannot remove '" + path + "': " + ec.message());
    return true;
}

engine::FileSystem& StoreFiles() {
    if (engine::FileSystem* host = engine::Files()) return *host;
    static PortableFiles portable;
    return portable;
}

}  // namespace platform
