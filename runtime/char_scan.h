// Scans over UTF-16 text four units at a time (a 64-bit word holds four),
// for long strings: the standard library's char16_t searches go one unit at
// a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace native0::char_scan {

constexpr std::uint64_t kLowBits = 0x0001000100010001ULL;
constexpr std::uint64_t kHighBits = 0x8000800080008000ULL;

inline std::uint64_t word_at(const char16_t* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Whether some unit of the word is zero.
inline bool has_zero_unit(std::uint64_t word) { return ((word - kLowBits) & ~word & kHighBits) != 0; }

// The ASCII classes the library's own expressions use (no flags: \p{Alpha}
// and \p{Alnum} are ASCII).
inline bool ascii_letter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
inline bool ascii_digit(char16_t c) { return c >= u'0' && c <= u'9'; }
inline bool ascii_alnum(char16_t c) { return ascii_letter(c) || ascii_digit(c); }

// The index of the first c at or after from, or npos.
inline std::size_t find(std::u16string_view text, char16_t c, std::size_t from = 0) {
  const std::uint64_t pattern = kLowBits * c;
  std::size_t i = from;
  for (; i + 4 <= text.size(); i += 4)
    if (has_zero_unit(word_at(text.data() + i) ^ pattern)) break;
  for (; i < text.size(); ++i)
    if (text[i] == c) return i;
  return std::u16string_view::npos;
}

// The index of the first unit at or after from that is one of the units of
// set, or npos. Words are skipped four units at a time for a set of at most
// four units; a larger set is searched a unit at a time.
inline std::size_t find_any(std::u16string_view text, std::u16string_view set, std::size_t from = 0) {
  constexpr std::size_t kMostWordUnits = 4;
  std::size_t i = from;
  if (set.size() <= kMostWordUnits) {
    std::uint64_t patterns[kMostWordUnits] = {};
    for (std::size_t k = 0; k < set.size(); ++k) patterns[k] = kLowBits * set[k];
    for (; i + 4 <= text.size(); i += 4) {
      const std::uint64_t word = word_at(text.data() + i);
      bool hit = false;
      for (std::size_t k = 0; k < set.size(); ++k) hit |= has_zero_unit(word ^ patterns[k]);
      if (hit) break;
    }
  }
  for (; i < text.size(); ++i)
    if (set.find(text[i]) != std::u16string_view::npos) return i;
  return std::u16string_view::npos;
}

// text.find(part, from), as std::u16string_view gives it.
inline std::size_t find(std::u16string_view text, std::u16string_view part, std::size_t from = 0) {
  if (part.empty()) return from <= text.size() ? from : std::u16string_view::npos;
  for (std::size_t i = find(text, part[0], from); i != std::u16string_view::npos; i = find(text, part[0], i + 1)) {
    if (text.size() - i < part.size()) return std::u16string_view::npos;
    if (text.substr(i, part.size()) == part) return i;
  }
  return std::u16string_view::npos;
}

// Whether every unit is at most 0x7F.
inline bool all_ascii(std::u16string_view text) {
  constexpr std::uint64_t kNotAscii = 0xFF80FF80FF80FF80ULL;
  std::uint64_t seen = 0;
  std::size_t i = 0;
  for (; i + 4 <= text.size(); i += 4) {
    seen |= word_at(text.data() + i);
    // Stop early on long text, but not on every word.
    if ((i & 1023) == 0 && (seen & kNotAscii) != 0) return false;
  }
  for (; i < text.size(); ++i) seen |= text[i];
  return (seen & kNotAscii) == 0;
}

}  // namespace native0::char_scan
