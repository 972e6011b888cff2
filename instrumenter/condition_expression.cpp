#include "instrumenter/condition_expression.h"

#include <optional>
#include <string>
#include <vector>

#include "common/ascii_text.h"

namespace kv {

namespace {

constexpr std::size_t kNone = std::string::npos;

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

enum class Op { None, OrNot, AndNot, Not, And, Or };

// Tested in this order, so "OR NOT" wins over "OR".
struct OperatorWord {
  std::string_view word;
  Op op;
};
constexpr OperatorWord kOperators[] = {
    {"OR NOT", Op::OrNot}, {"AND NOT", Op::AndNot}, {"NOT", Op::Not},
    {"AND", Op::And},      {"OR", Op::Or},
};

// Upper case, every run of blanks one blank, trimmed. Tabs count as blanks,
// so an operator followed by a tab is read like one followed by a blank.
std::string Normalise(std::string_view expression) {
  std::string text;
  text.reserve(expression.size());
  for (char c : TrimBlanks(expression)) {
    if (IsBlankChar(c)) {
      if (!text.empty() && text.back() != ' ') text.push_back(' ');
    } else {
      text.push_back(ToUpperAscii(c));
    }
  }
  return text;
}

// The matching ")" of every "(" (kNone when it is never closed), found in one
// pass so that deep nesting costs no more than flat text.
std::vector<std::size_t> MatchParentheses(std::string_view text) {
  std::vector<std::size_t> match(text.size(), kNone);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') {
      open.push_back(i);
    } else if (text[i] == ')' && !open.empty()) {
      match[open.back()] = i;
      open.pop_back();
    }
  }
  return match;
}

// One expression level: the text range still to read and the value so far.
struct Level {
  std::size_t pos;
  std::size_t end;
  bool result = false;
  Op pending = Op::None;
};

void Combine(Level& level, bool term) {
  switch (level.pending) {
    case Op::None: level.result = term; break;
    case Op::OrNot: level.result = level.result || !term; break;
    case Op::AndNot: level.result = level.result && !term; break;
    case Op::Not: level.result = !term; break;
    case Op::And: level.result = level.result && term; break;
    case Op::Or: level.result = level.result || term; break;
  }
  level.pending = Op::None;
}

class ExpressionReader {
 public:
  ExpressionReader(std::string text, const SymbolLookup& isDefined, const NumberLookup& numberOf)
      : text_(std::move(text)), match_(MatchParentheses(text_)), isDefined_(isDefined), numberOf_(numberOf) {}

  // Groups are kept on an explicit stack: nesting depth is bounded only by
  // the line length, which is not a bound for the call stack.
  bool Run() {
    std::vector<Level> levels{Level{0, text_.size()}};
    for (;;) {
      Level& level = levels.back();
      SkipBlanks(level);
      if (level.pos >= level.end) {
        bool value = level.result;
        levels.pop_back();
        if (levels.empty()) return value;
        Combine(levels.back(), value);
        continue;
      }
      level.pending = ReadOperator(level);
      if (level.pos >= level.end) {
        Combine(level, false);
        continue;
      }
      if (text_[level.pos] == '(') {
        std::size_t close = match_[level.pos];
        if (close == kNone || close >= level.end) {
          // Never closed: the group is false and nothing after it is read.
          level.pos = level.end;
          Combine(level, false);
          continue;
        }
        // The group's text is trimmed like a whole expression.
        Level inner{level.pos + 1, close};
        while (inner.end > inner.pos && text_[inner.end - 1] == ' ') --inner.end;
        level.pos = close + 1;
        levels.push_back(inner);  // `level` is not used after this
        continue;
      }
      Combine(level, ReadSimpleTerm(level));
    }
  }

 private:
  bool StartsWith(const Level& level, std::string_view word) const {
    return level.end - level.pos >= word.size() &&
           std::string_view(text_).substr(level.pos, word.size()) == word;
  }

  void SkipBlanks(Level& level) const {
    while (level.pos < level.end && text_[level.pos] == ' ') ++level.pos;
  }

  Op ReadOperator(Level& level) const {
    for (const OperatorWord& candidate : kOperators) {
      if (!StartsWith(level, candidate.word)) continue;
      std::size_t after = level.pos + candidate.word.size();
      if (after >= level.end) continue;
      char next = text_[after];
      if (next != ' ' && next != '(') continue;
      level.pos = after;
      SkipBlanks(level);
      return candidate.op;
    }
    return Op::None;
  }

  // DEFINED(...), SIZEOF or anything else; the term after which the
  // expression goes on is DEFINED alone.
  bool ReadSimpleTerm(Level& level) const {
    std::string_view rest = std::string_view(text_).substr(level.pos, level.end - level.pos);
    if (rest.starts_with("DEFINED")) {
      std::size_t close = rest.find(')', 7);
      if (close == std::string_view::npos) {
        level.pos = level.end;
        return false;
      }
      std::string_view symbol = TrimBlanks(rest.substr(7, close - 7));
      if (!symbol.empty() && symbol.front() == '(') symbol = TrimBlanks(symbol.substr(1));
      level.pos += close + 1;
      return isDefined_(symbol);
    }
    if (std::optional<bool> compared = ReadComparison(level, rest)) return *compared;
    level.pos = level.end;
    if (rest.starts_with("SIZEOF")) return rest.find(')') != std::string_view::npos;
    return true;
  }

  // "NAME op NUMBER" for a symbol with a known number; nothing (and nothing
  // read) for any other text.
  std::optional<bool> ReadComparison(Level& level, std::string_view rest) const {
    if (!numberOf_) return std::nullopt;
    std::size_t i = 0;
    while (i < rest.size() && IsNameChar(rest[i])) ++i;
    if (i == 0) return std::nullopt;
    const std::optional<long long> left = numberOf_(rest.substr(0, i));
    if (!left) return std::nullopt;
    while (i < rest.size() && rest[i] == ' ') ++i;
    std::size_t opStart = i;
    while (i < rest.size() && (rest[i] == '<' || rest[i] == '>' || rest[i] == '=')) ++i;
    const std::string_view op = rest.substr(opStart, i - opStart);
    while (i < rest.size() && rest[i] == ' ') ++i;
    std::size_t numberStart = i;
    if (i < rest.size() && rest[i] == '-') ++i;
    long long right = 0;
    std::size_t digits = 0;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && digits < 18) {
      right = right * 10 + (rest[i] - '0');
      ++i;
      ++digits;
    }
    if (digits == 0 || (i < rest.size() && (IsNameChar(rest[i]) || rest[i] == '.')))
      return std::nullopt;
    if (rest[numberStart] == '-') right = -right;
    bool value;
    if (op == "=") value = *left == right;
    else if (op == "<>") value = *left != right;
    else if (op == "<") value = *left < right;
    else if (op == ">") value = *left > right;
    else if (op == "<=") value = *left <= right;
    else if (op == ">=") value = *left >= right;
    else return std::nullopt;
    level.pos += i;
    return value;
  }

  std::string text_;
  std::vector<std::size_t> match_;
  const SymbolLookup& isDefined_;
  const NumberLookup& numberOf_;
};

}  // namespace

bool EvaluateConditionExpression(std::string_view expression, const SymbolLookup& isDefined,
                                 const NumberLookup& numberOf) {
  return ExpressionReader(Normalise(expression), isDefined, numberOf).Run();
}

}  // namespace kv
