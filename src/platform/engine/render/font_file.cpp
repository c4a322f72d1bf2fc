/*
 * Maps a font file read-only into memory and accepts it only if its table directory stays inside
 * the file and stb_truetype can initialise a font from it. The constructor opens, maps and checks
 * in that order, and throws a RenderError naming the path when a step fails. A finished object
 * owns the mapping until its destructor releases it, so pointers into the bytes must not outlive
 * the object.
 */
#include "platform/engine/render/detail/font_file.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/engine/render/render_error.h"

namespace engine::detail {
namespace {

// stb_truetype trusts the file's table directory: a cut or foreign file
// would send it reading past the end. True when the directory and every
// table it lists lie inside the file.
bool tablesInside(std::span<const unsigned char> file) {
    constexpr std::size_t kHeader = 16;  // a font collection's, the longer one
    if (file.size() < kHeader)
        return false;
    const int font = stbtt_GetFontOffsetForIndex(file.data(), 0);
    if (font < 0)
        return false;
    // Reads a big-endian number: the bytes 01 02 give 0x0102. It checks no bounds, so the size
    // tests have to come before each use.
    const auto number = [&](std::size_t at, int bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | file[at + static_cast<std::size_t>(i)];
        return value;
    };
    const std::size_t start = static_cast<std::size_t>(font);
    if (start + 12 > file.size())
        return false;
    const std::uint64_t tables = number(start + 4, 2);
    // With 10 tables at start 0, the directory takes 12 + 16 * 10 = 172 bytes.
    if (tables == 0 || start + 12 + 16 * tables > file.size())
        return false;
    for (std::uint64_t t = 0; t < tables; ++t) {
        const std::size_t entry = start + 12 + 16 * static_cast<std::size_t>(t);
        // Offset and length are 32-bit values added in 64 bits, so a huge pair cannot wrap round
        // to a small sum.
        if (number(entry + 8, 4) + number(entry + 12, 4) > file.size())
            return false;
    }
    return true;
}

}  // namespace

FontFile::FontFile(const std::filesystem::path& path) {
    const auto fail = [&](const std::string& why) {
        return RenderError("font " + path.string() + ": " + why);
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw fail(std::string("cannot open (") + std::strerror(errno) + ")");
    struct stat status {};
    void* mapped = MAP_FAILED;
    if (::fstat(fd, &status) == 0 && status.st_size > 0) {
        size_ = static_cast<std::size_t>(status.st_size);
        mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    // Saved first because close may overwrite errno.
    const int mapError = errno;
    ::close(fd);  // the mapping keeps the file
    if (status.st_size <= 0)
        throw fail("not a TrueType font");
    if (mapped == MAP_FAILED)
        throw fail(std::string("cannot map (") + std::strerror(mapError) + ")");
    data_ = static_cast<const unsigned char*>(mapped);
    stbtt_fontinfo info;
    // tablesInside has to run before stbtt_InitFont, which follows the directory. The destructor
    // does not run when a constructor throws, so the mapping is released by hand here.
    if (!tablesInside(bytes()) ||
        stbtt_InitFont(&info, data_, stbtt_GetFontOffsetForIndex(data_, 0)) == 0) {
        ::munmap(const_cast<unsigned char*>(data_), size_);
        throw fail("not a TrueType font");
    }
}

FontFile::~FontFile() {
    ::munmap(const_cast<unsigned char*>(data_), size_);
}

}  // namespace engine::detail
