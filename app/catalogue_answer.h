// Reading a catalogue answer as a stream, keeping only what one page of products needs:
// the answer's code and total, and the asked-for members of the first elements of "data".
// What it holds beyond that is read past without being built, so an answer of thousands
// of elements costs no more memory than one of a page.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// One member of an element.
struct AnswerMember {
  // A string as it is, a number in decimal (as jsoncpp writes it), true or false; null is
  // empty text.
  std::string text;
  bool composite = false;  // an object or array, which has no text
};

// One element of "data".
struct AnswerElement {
  bool isObject = false;
  // One slot per asked-for key, in the order asked; empty when the element lacks it.
  std::vector<std::optional<AnswerMember>> members;
};

struct CatalogueAnswer {
  std::optional<double> code;   // when "code" is a number
  std::optional<double> total;  // when "total" is a number
  bool dataIsArray = false;
  std::vector<AnswerElement> elements;  // the first elements of "data"
};

// Answers nesting deeper than this are refused; a real one nests four deep.
inline constexpr size_t kMaxAnswerDepth = 64;

// Reads `text`: at most `maxElements` elements of "data", each with the members named in
// `memberKeys`. Of duplicate keys the last counts. Reading stops once those elements, the
// code and the total are in hand. Nothing when `text` is not JSON (comments allowed, text
// after the answer ignored), is not an object, holds text that is not UTF-8 or control
// characters in strings, or nests deeper than kMaxAnswerDepth.
std::optional<CatalogueAnswer> ReadCatalogueAnswer(std::string_view text,
                                                   std::span<const std::string_view> memberKeys,
                                                   size_t maxElements);

}  // namespace lumo
