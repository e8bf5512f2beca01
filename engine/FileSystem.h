#pragma once
#include <memory>
#include <string>

namespace engine {

// Held while it lives: a store's one-writer lock.
class FileLock {
public:
    virtual ~FileLock() = default;
};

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
    // Makes this program the one writer of the store at path while the lock lives (a
    // lock file beside it, path + ".lock", which stays), whatever is at path. Missing
    // folders are created as PrepareStoreFile creates them. Null with the reason
    // otherwise; `held` tells that another program holds the lock.
    virtual std::unique_ptr<FileLock> LockStore(const std::string& path, std::string& error, bool& held) = 0;

    // The file calls that move a store aside. Each is one step a kill can stop between.
    // Renames a file; never over an existing one.
    virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
    // Writes the whole file: a reader finds the old file or all of the new one.
    virtual bool WriteWhole(const std::string& path, const std::string& text, std::string& error) = 0;
    virtual bool Remove(const std::string& path, std::string& error) = 0;
};

// The host's file system; null until a host sets one.
FileSystem* Files();
void SetFiles(std::shared_ptr<FileSystem> files);

}  // namespace engine
