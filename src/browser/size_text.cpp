// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/size_text.h"

#include <cstdio>

namespace zef {
namespace {

constexpr uint64_t kKilo = 1024;
constexpr uint64_t kMega = 1024 * 1024;
constexpr uint64_t kGiga = 1024 * 1024 * 1024;

std::string Format(const char* format, auto value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

uint64_t Units(uint64_t bytes, uint64_t unit, bool round_up) {
  return bytes / unit + (round_up && bytes % unit != 0 ? 1 : 0);
}

// A fractional count of `unit`s: the size divided by the unit plus 0.01, so
// that "%.2f" never shows a value below the true one rounded down.
double Fraction(uint64_t bytes, uint64_t unit) {
  return static_cast<double>(bytes) / static_cast<double>(unit) + 0.01;
}

}  // namespace

std::string FileSizeText(uint64_t bytes) {
  return Format("%llu KB", static_cast<unsigned long long>((bytes + kKilo - 1) / kKilo));
}

std::string DiskSizeText(uint64_t bytes, bool round_up) {
  if (bytes <= 999) return Format("%d bytes", static_cast<int>(bytes));
  if (bytes <= 10229) return Format("%.2lf KB", Fraction(bytes, kKilo));
  if (bytes <= 10475274) {
    uint64_t k = Units(bytes, kKilo, round_up);
    if (k < 1000) return Format("%llu KB", static_cast<unsigned long long>(k));
    return Format("%.2lf MB", Fraction(bytes, kMega));
  }
  if (bytes <= 107363444981ULL) {
    uint64_t m = Units(bytes, kMega, round_up);
    if (m < 1000) return Format("%llu MB", static_cast<unsigned long long>(m));
    return Format("%.2lf GB", Fraction(bytes, kGiga));
  }
  return Format("%llu GB", static_cast<unsigned long long>(Units(bytes, kGiga, round_up)));
}

}  // namespace zef
