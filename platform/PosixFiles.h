#pragma once
#include <string>

#include "engine/FileSystem.h"

namespace platform {

// The store's file handling on a POSIX system: owner-only folders and files, links and
// folders refused before anything is touched, access checked up front.
class PosixFiles final : public engine::FileSystem {
public:
    // $XDG_DATA_HOME/APP when absolute, else $HOME/.local/share/APP, with the home from
    // the password database when HOME is unset; a relative "APP" as the last resort.
    std::string DataDir(const std::string& appFolder) const override;
    bool PrepareStoreFile(const std::string& path, std::string& error) override;
    void RestrictToOwner(const std::string& path) override;
};

// Makes PosixFiles the engine's file system (once) and lets a file-size limit fail a
// write instead of killing the process, so a full disk becomes a refused save.
void InstallPosixFiles();

}  // namespace platform
