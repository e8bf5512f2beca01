#pragma once
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// A fresh folder under $ZV_TEST_TMP (or /tmp), removed again at the end.
struct TempDir {
    std::string path;
    // `base`: another root, e.g. "/tmp" for a folder another user must reach.
    explicit TempDir(const std::string& prefix = "zv-test", const char* base = std::getenv("ZV_TEST_TMP")) {
        namespace fs = std::filesystem;
        fs::path root = base && *base ? fs::path(base) : fs::path("/tmp");
        fs::create_directories(root);
        std::string pattern = (root / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};
