// A stand-in for the text buffers' allocator (CMemory::SetReallocForTesting) that fails every
// request: what running out of memory looks like to the code under test.
#pragma once

#include <cstddef>

inline void* FailingRealloc(void*, size_t) { return nullptr; }
