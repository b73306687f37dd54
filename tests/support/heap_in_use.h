#pragma once
// Bytes the process holds on its heap now, as the allocator counts them: the sanitizers'
// allocator when it stands in for the C library's.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VELLMORA_TEST_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLMORA_TEST_SANITIZED_HEAP 1
#endif
#endif

#ifdef VELLMORA_TEST_SANITIZED_HEAP
#include <sanitizer/allocator_interface.h>

inline size_t heapInUse() { return __sanitizer_get_current_allocated_bytes(); }
#else
#include <malloc.h>

inline size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
#endif
