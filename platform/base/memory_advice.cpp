// Memory hints through madvise.
#include "platform/base/memory_advice.h"

#include <sys/mman.h>

#include <cstdint>

namespace palimpa {

void AdviseHugePages(void* p, size_t n) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t cHugePage = uintptr_t(2) << 20;
  if (n < 2 * cHugePage) return;
  // Start rounds up and end rounds down, so the advice stays inside the block: 3 MB to 9 MB
  // becomes 4 MB to 8 MB.
  uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + cHugePage - 1) & ~(cHugePage - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(p) + n) & ~(cHugePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)p;
  (void)n;
#endif
}

}  // namespace palimpa
