/*
 * Keeps the data folder and the asset root in function-local statics, built on first use, and
 * makes paths from them. The data folder is chosen and created at the first DataDir call unless
 * SetDataDir has stored one before. Joining and checking asset names is plain text work that does
 * not touch the disk.
 */
#include "platform/engine/paths.h"

#include <SDL.h>

#include <system_error>

#ifndef HEROCITY_ASSET_DIR
#define HEROCITY_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

std::filesystem::path& DataDirStorage() {
    static std::filesystem::path dir;
    return dir;
}

std::string& AssetRootStorage() {
    static std::string root = HEROCITY_ASSET_DIR;
    return root;
}

}  // namespace

const std::filesystem::path& DataDir() {
    std::filesystem::path& dir = DataDirStorage();
    // SetDataDir writes to the same static that dir refers to, so the return below gives the new
    // folder.
    if (dir.empty()) SetDataDir(DefaultDataDir());
    return dir;
}

bool SetDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    DataDirStorage() = dir;
    // create_directories also returns false for a folder that already exists, so success is judged
    // by what is on disk now.
    return std::filesystem::is_directory(dir, ec);
}

std::filesystem::path DefaultDataDir() {
    if (char* path = SDL_GetPrefPath("HeroCity", "HeroCity")) {
        std::filesystem::path result(path);
        SDL_free(path);
        return result;
    }
    return std::filesystem::temp_directory_path() / "HeroCity";
}

const std::string& AssetRoot() {
    return AssetRootStorage();
}

void SetAssetRoot(std::string root) {
    AssetRootStorage() = std::move(root);
}

std::string AssetPath(std::string_view relative) {
    std::string path = AssetRootStorage();
    if (!path.empty() && path.back() != '/') path += '/';
    path += relative;
    return path;
}

bool IsSafeAssetName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view segment = name.substr(start, end - start);
        // The empty case rules out "a//b" and also "a/", where the second pass starts at 2, equal
        // to the size, and finds nothing left.
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace engine
