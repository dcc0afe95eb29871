// Hints to the kernel about big blocks of memory.
#pragma once

#include <cstddef>

namespace palimpa {

// Asks for huge pages over the whole 2 MB pages inside [p, p + n): a 100 MB
// block then takes 50 page faults instead of 25,000 when first written.
// Only a hint; memory not yet touched stays untouched.
void AdviseHugePages(void* p, size_t n);

}  // namespace palimpa
