/*
 * Reads assets through SDL and plain files through streams, and writes files with POSIX calls so
 * that it can control when data reaches the disk. The writers share one order: write everything,
 * fsync the file, close it, put the name in place if that is still to do, then flush the folder.
 * Failures travel in errno up to Fail, so cleanup in between must save and restore it.
 * FirstFreeName supplies the numbered names for copies and moved files.
 */
#include "platform/engine/file_io.h"

#include "platform/engine/paths.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> ReadAssetText(std::string_view relative) {
    const std::string path = AssetPath(relative);
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string content;
    char buffer[16384];
    // With an element size of 1 the result counts bytes, so a short last block is appended at its
    // true length.
    size_t got;
    while ((got = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) content.append(buffer, got);
    SDL_RWclose(rw);
    return content;
}

bool AssetExists(std::string_view relative) {
    const std::string path = AssetPath(relative);
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

std::optional<std::string> ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file sets the failbit of `out`, which is not looked at, so the result is an empty
    // string and not nothing.
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

namespace {

// Reads errno, so it must be called before anything else can change it. The result is always
// false, for callers to return directly.
bool Fail(std::string* error, std::string what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

bool WriteAll(int fd, std::string_view content) {
    const char* p = content.data();
    size_t left = content.size();
    // write may take fewer bytes than asked: if it takes 10 of 16, the next round sends the
    // remaining 6. EINTR means a signal came before anything was written, so the same bytes are
    // tried again.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

namespace {

// `base`, then `base.2`, `base.3`, ...
std::filesystem::path NumberedName(const std::filesystem::path& base, unsigned n) {
    return n <= 1 ? base : std::filesystem::path(base.string() + "." + std::to_string(n));
}

// Tries `place` on the numbered names in turn while the name is taken.
template <class Place>
std::filesystem::path FirstFreeName(const std::filesystem::path& base, Place place) {
    // `place` must leave errno set when it returns false: EEXIST moves on to the next number,
    // anything else ends the search. The loop stops when n wraps round to 0.
    for (unsigned n = 1; n != 0; ++n) {
        const std::filesystem::path name = NumberedName(base, n);
        if (place(name)) return name;
        if (errno != EEXIST) return {};
    }
    errno = EEXIST;
    return {};
}

void FlushFolder(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    // A bare file name has no parent path; its folder is the current one.
    if (dir.empty()) dir = ".";
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace

std::filesystem::path KeepNewCopy(const std::filesystem::path& base, std::string_view content,
                                  std::string* error) {
    int fd = -1;
    const std::filesystem::path name = FirstFreeName(base, [&](const std::filesystem::path& n) {
        // O_EXCL makes the test for a free name and the creation one step, so no other process can
        // slip in between. The descriptor stays open for the writing below.
        fd = ::open(n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        return fd >= 0;
    });
    if (name.empty()) {
        Fail(error, "cannot create a copy named after " + base.string());
        return {};
    }
    if (!WriteAll(fd, content) || ::fsync(fd) != 0) {
        // close and unlink may overwrite errno, and the message should tell why the write failed.
        const int saved = errno;
        ::close(fd);
        ::unlink(name.c_str());
        errno = saved;
        Fail(error, "cannot write " + name.string());
        return {};
    }
    if (::close(fd) != 0) {
        Fail(error, "cannot close " + name.string());
        return {};
    }
    FlushFolder(name);
    return name;
}

std::filesystem::path MoveToNewName(const std::filesystem::path& file,
                                    const std::filesystem::path& base, std::string* error) {
    // A hard link never replaces a file; where there are none, renaming with no-replace.
    const std::filesystem::path name = FirstFreeName(base, [&](const std::filesystem::path& n) {
        if (::link(file.c_str(), n.c_str()) == 0) return ::unlink(file.c_str()) == 0;
        // A taken name leads to the next number; other link errors fall through to the rename.
        // Neither call crosses file systems, so `base` must lie on the same one as `file`.
        if (errno == EEXIST) return false;
        return ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, n.c_str(), RENAME_NOREPLACE) == 0;
    });
    if (name.empty()) {
        Fail(error, "cannot move " + file.string() + " aside");
        return {};
    }
    FlushFolder(name);
    return name;
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content,
                     std::string* error) {
    // Beside the target, since a rename replaces atomically only within one file system. The name
    // is fixed, and O_TRUNC drops what an interrupted write left there.
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create " + temp.string());
    // The data must be on disk before the rename, or a crash could leave the final name on
    // incomplete content.
    if (!WriteAll(fd, content) || ::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return Fail(error, "cannot write " + temp.string());
    }
    if (::close(fd) != 0) return Fail(error, "cannot close " + temp.string());
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return Fail(error, "cannot replace " + file.string());
    }
    FlushFolder(file);
    return true;
}

}  // namespace engine
