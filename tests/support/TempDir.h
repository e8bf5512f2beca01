#pragma once
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// A fresh folder under $ZV_TEST_TMP (or /tmp), removed again at the end.
struct TempDir {
    std::string path;
    explicit TempDir(const std::string& prefix = "zv-test") {
        namespace fs = std::filesystem;
        const char* base = std::getenv("ZV_TEST_TMP");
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
