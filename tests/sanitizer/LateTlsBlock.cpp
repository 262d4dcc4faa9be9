// The end of a program of the sanitizer build after a thread-local block of a library loaded after the
// start landed 16 bytes into a page, where the runtimes of GCC before 14 and Clang before 17 take it
// for an old glibc's block and read a range for the leak checker from the allocator's header in front
// of it: the leak check at the end must run and find nothing (exit status 0), not crash.
//
// Usage: late_tls_block LIBRARY (the late_tls_library module). Exit status 77 when the block could
// not be placed there (nothing was checked), 2 when the library does not load.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The block of late_tls_library (three pointers) and the chunks allocated before it share one size
// class of the allocator; those chunks stay reachable, so that the leak check finds nothing.
constexpr std::size_t BLOCK_SIZE = 3 * sizeof(void*);
constexpr std::size_t MAX_CHUNKS = 100000;
void* chunks[MAX_CHUNKS];

constexpr std::uintptr_t PAGE = 4096;
// Where a block is misread: the size of the old glibc's header in front of it.
constexpr std::uintptr_t MISREAD_OFFSET = 16;

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: late_tls_block LIBRARY\n");
        return 2;
    }
    void* library = ::dlopen(argv[1], RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], ::dlerror());
        return 2;
    }
    using Slots = void** (*)();
    auto slots = reinterpret_cast<Slots>(::dlsym(library, "lateTlsSlots"));
    if (slots == nullptr) {
        std::fprintf(stderr, "%s has no lateTlsSlots\n", argv[1]);
        return 2;
    }
    // Chunks of the block's size class until the next one would begin 16 bytes into a page: the
    // allocator hands this thread its chunks one after the other, so the block takes that one.
    std::uintptr_t stride = 0;
    for (std::size_t i = 0; i < MAX_CHUNKS; ++i) {
        chunks[i] = std::malloc(BLOCK_SIZE);
        if (i > 0 && stride == 0) {
            stride = reinterpret_cast<std::uintptr_t>(chunks[i]) - reinterpret_cast<std::uintptr_t>(chunks[i - 1]);
        }
        if (stride != 0 && (reinterpret_cast<std::uintptr_t>(chunks[i]) + stride) % PAGE == MISREAD_OFFSET) {
            break;
        }
    }
    const auto block = reinterpret_cast<std::uintptr_t>(slots());
    if (block % PAGE != MISREAD_OFFSET) {
        std::printf("the block is %lu bytes into its page, not %lu: nothing checked\n",
                    static_cast<unsigned long>(block % PAGE), static_cast<unsigned long>(MISREAD_OFFSET));
        return 77;
    }
    std::printf("the block is %lu bytes into its page; the leak check follows at the end\n",
                static_cast<unsigned long>(MISREAD_OFFSET));
    return 0;
}
