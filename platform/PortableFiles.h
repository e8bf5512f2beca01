#pragma once
#include <string>

#include "engine/FileSystem.h"

namespace platform {

// The store's file handling on the standard library alone, for a host that sets no file
// system of its own: no owner-only creation, no access checks.
class PortableFiles final : public engine::FileSystem {
public:
    // $XDG_DATA_HOME/APP when that is an absolute path, else $HOME/.local/share/APP, else
    // a relative "APP".
    std::string DataDir(const std::string& appFolder) const override;
    bool PrepareStoreFile(const std::string& path, std::string& error) override;
    void RestrictToOwner(const std::string& path) override;
};

// The file system a store opens its file through: the host's, else the portable one.
engine::FileSystem& StoreFiles();

}  // namespace platform
