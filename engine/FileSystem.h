#pragma once
#include <memory>
#include <string>

namespace engine {

// What a file-backed store needs from the operating system. The engine holds only this
// face, so it includes no system header; each host supplies the real one (POSIX for the
// desktop and the headless runner), and a host without files (the browser) needs none.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The user's data folder for the application whose folder name is given. Not created here.
    virtual std::string DataDir(const std::string& appFolder) const = 0;
    // Readies path for a store before the database opens it. Missing folders above it
    // are created (owner-only where the system has modes). An existing entry must be a
    // regular file, not a link, that may be read and written, in a folder that may be
    // written (the store keeps side files there); it is left exactly as it is. An absent
    // file is created owner-only. False with the reason otherwise, having changed nothing
    // that existed before.
    virtual bool PrepareStoreFile(const std::string& path, std::string& error) = 0;
    // Once the file has opened as a healthy database: owner-only modes for it and its
    // side files.
    virtual void RestrictToOwner(const std::string& path) = 0;
};

// The host's file system; null until a host sets one.
FileSystem* Files();
void SetFiles(std::shared_ptr<FileSystem> files);

}  // namespace engine
