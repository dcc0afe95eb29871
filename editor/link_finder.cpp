// The default link finder factory.
#include "editor/link_finder.h"

namespace palimpa {

TKwLinkFinderFactory DefaultLinkFinderFactory() {
  // No expression engine is linked in yet: links are found only when the
  // application installs a factory.
  return {};
}

}  // namespace palimpa
