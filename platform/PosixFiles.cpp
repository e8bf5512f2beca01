#include "platform/PosixFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "platform/PortableFiles.h"

namespace platform {

namespace {

std::string SysError(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates every missing folder above path as 0700. Existing folders are left as they
// are: tightening e.g. /tmp or the user's home is not ours to do.
bool MakeParentFolders(const std::string& path, std::string& error) {
    for (std::size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        std::string folder = path.substr(0, pos);
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                error = "'" + folder + "' is not a folder";
                return false;
            }
            continue;
        }
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = SysError("cannot create folder", folder);
            return false;
        }
        ::chmod(folder.c_str(), 0700);  // whatever the umask did
    }
    return true;
}

}  // namespace

std::string PosixFiles::DataDir(const std::string& appFolder) const {
    // The environment as everywhere, then the home the password database knows.
    const std::string fromEnvironment = PortableFiles().DataDir(appFolder);
    if (fromEnvironment != appFolder) return fromEnvironment;
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return std::string(found->pw_dir) + "/.local/share/" + appFolder;
    return appFolder;
}

bool PosixFiles::PrepareStoreFile(const std::string& path, std::string& error) {
    if (!MakeParentFolders(path, error)) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            error = "'" + path + "' is a symbolic link; the store must be a plain file";
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            error = "'" + path + "' is a folder";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = "'" + path + "' is not a regular file";
            return false;
        }
        if (::access(path.c_str(), R_OK | W_OK) != 0) {
            error = SysError("cannot read and write", path);
            return false;
        }
    } else if (errno != ENOENT) {
        error = SysError("cannot look at", path);
        return false;
    }
    // The store writes a log and an index beside the file.
    const std::string folder = ParentOf(path);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = SysError("cannot write in the folder", folder);
        return false;
    }
    if (st.st_mode == 0) {
        // Owner-only from its first moment (the database would use 0644).
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0 && errno != EEXIST) {
            error = SysError("cannot create", path);
            return false;
        }
        if (fd >= 0) ::close(fd);
    }
    return true;
}

void PosixFiles::RestrictToOwner(const std::string& path) {
    // The database gives its side files the main file's mode, so the main file goes first.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string file = path + suffix;
        struct stat st {};
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != 0600)
            ::chmod(file.c_str(), 0600);
    }
}

void InstallPosixFiles() {
    static const bool installed = [] {
        engine::SetFiles(std::make_shared<PosixFiles>());
        ::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)installed;
}

}  // namespace platform
