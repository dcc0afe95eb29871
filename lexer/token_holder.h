// The token source that grammar rules are matched against.
#pragma once

#include <string>

namespace palimpa {

class TTokenHolder {
 public:
  virtual ~TTokenHolder() = default;
  virtual int GetTokenCount() const = 0;
  virtual int GetTokenType(int AIndex) const = 0;
  // The token's text; empty for a negative index.
  virtual std::u16string GetTokenStr(int AIndex) const = 0;
};

}  // namespace palimpa
