/*
 * Keeps one process-wide file system that Files() hands out and SetFiles replaces. Until then a
 * fallback built on the standard library finds the data folder from the environment, readies store
 * files and narrows their modes. It takes file errors as codes or stream state, so
 * PrepareStoreFile can return false with a reason.
 */
#include "engine/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

namespace fs = std::filesystem;

class PortableFiles final : public FileSystem {
public:
    std::string DataDir() const override { return PortableDataDir(); }

    bool PrepareStoreFile(const std::string& path, std::string& error) override {
        std::error_code ec;
        // Looks at the entry itself; plain status would follow a link and hide it from the next
        // check.
        const fs::file_status st = fs::symlink_status(path, ec);
        if (fs::is_symlink(st)) return Refuse(error, "'" + path + "' is a symbolic link; the store must be a plain file");
        if (fs::is_directory(st)) return Refuse(error, "'" + path + "' is a folder");
        if (fs::exists(st)) {
            if (!fs::is_regular_file(st)) return Refuse(error, "'" + path + "' is not a regular file");
            return true;
        }
        const fs::path parent = fs::path(path).parent_path();
        // A bare file name has an empty parent, so there is no folder to make.
        if (!parent.empty()) {
            fs::create_directories(parent, ec);
            if (ec) return Refuse(error, "cannot create folder '" + parent.string() + "': " + ec.message());
        }
        // Append mode creates an absent file but does not truncate one that appeared since the
        // check.
        std::ofstream create(path, std::ios::binary | std::ios::app);
        if (!create) return Refuse(error, "cannot create '" + path + "'");
        return true;
    }

    void RestrictToOwner(const std::string& path) override {
        std::error_code ec;
        // Replaces the mode rather than adding to it: 0644 becomes 0600.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ec);
    }

private:
    static bool Refuse(std::string& error, std::string why) {
        error = std::move(why);
        return false;
    }
};

std::shared_ptr<FileSystem>& Slot() {
    static std::shared_ptr<FileSystem> files = std::make_shared<PortableFiles>();
    return files;
}

}  // namespace

FileSystem& Files() { return *Slot(); }

void SetFiles(std::shared_ptr<FileSystem> files) {
    // Null is ignored so that Files() has something to dereference. A reference kept from an
    // earlier Files() dangles after the swap if nothing else owns the old object.
    if (files) Slot() = std::move(files);
}

std::string PortableDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zarvello";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/zarvello";
    return "zarvello";
}

}  // namespace engine
