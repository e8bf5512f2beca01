/*
 * Keeps one process-wide file system; a null passed to the setter is ignored, so the current one
 * stays.
 */
#include "engine/FileSystem.h"

namespace engine {

namespace {
std::shared_ptr<FileSystem>& Slot() {
    static std::shared_ptr<FileSystem> files;
    return files;
}
}  // namespace

FileSystem* Files() { return Slot().get(); }

void SetFiles(std::shared_ptr<FileSystem> files) {
    if (files) Slot() = std::move(files);
}

}  // namespace engine
