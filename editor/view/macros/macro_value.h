#pragma once
// A value that passes between a script engine and the function evaluator: a 32-bit integer or a
// text of Shift-JIS bytes. Engines convert to and from their own values at their edge.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

class MacroValue {
 public:
  MacroValue() = default;
  MacroValue(int32_t number) : m_value(number) {}                   // NOLINT: a value is either kind
  MacroValue(std::string text) : m_value(std::move(text)) {}        // NOLINT
  MacroValue(const char* text) : m_value(std::string(text ? text : "")) {}  // NOLINT

  bool IsText() const { return std::holds_alternative<std::string>(m_value); }
  bool operator==(const MacroValue&) const = default;

  // The value as an integer: a number as it is, a text when it is a decimal number (blanks
  // around, a sign) within 32 bits; nothing otherwise.
  std::optional<int32_t> ToInt() const;
  // The value as text: a text as it is, a number in decimal.
  std::string ToText() const;

 private:
  std::variant<int32_t, std::string> m_value{int32_t{0}};
};

inline std::optional<int32_t> MacroValue::ToInt() const {
  if (const int32_t* number = std::get_if<int32_t>(&m_value)) return *number;
  std::string_view text = std::get<std::string>(m_value);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

inline std::string MacroValue::ToText() const {
  if (const int32_t* number = std::get_if<int32_t>(&m_value)) return std::to_string(*number);
  return std::get<std::string>(m_value);
}
