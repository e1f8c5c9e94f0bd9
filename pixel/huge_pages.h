// Large pixel memory and the kernel's huge pages.
#pragma once

#include <cstddef>
#include <cstdint>

// A large block comes fresh from the kernel and is mapped page by page as it
// is first touched, which costs more than the pass that touches it. Asking
// for huge pages over the block's whole pages makes that mapping cheap. It is
// only a hint: where the system declines, or the block is small, nothing changes.
void AdviseHugePages(uint8_t* Block, size_t Bytes);
