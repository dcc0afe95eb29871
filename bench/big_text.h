// The generated text of the big-file benchmarks: code-like lines (indents,
// words, some empty lines; about 38 bytes a line), the same bytes for the
// same size in every run.
#pragma once

#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace palimpa {

inline std::string MakeCodeLikeText(size_t ABytes) {
  static const char* const kWords[] = {
      "int",    "return", "for",       "while", "if",    "else",     "static",   "const",  "void", "char",  "auto",
      "struct", "class",  "namespace", "value", "index", "template", "typename", "buffer", "line", "count", "result"};
  std::mt19937 rng(1);
  std::string text;
  text.reserve(ABytes + 256);
  while (text.size() < ABytes) {
    const int words = static_cast<int>(rng() % 11);
    text.append(4 * (rng() % 4), ' ');
    for (int w = 0; w < words; ++w) {
      if (w) text += ' ';
      text += kWords[rng() % std::size(kWords)];
    }
    if (words) text += ';';
    text += '\n';
  }
  return text;
}

inline void WriteFile(const std::string& APath, const std::string& AText) {
  std::ofstream(APath, std::ios::binary).write(AText.data(), static_cast<std::streamsize>(AText.size()));
}

}  // namespace palimpa
