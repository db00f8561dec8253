/*
 * Streams a catalogue answer through nlohmann's SAX parser into a CatalogueAnswer, tracking
 * nesting depth so that depth 1 is the answer object's members, depth 2 the elements of a "data"
 * array and depth 3 an element's members. Key events choose which top member or asked-for slot the
 * next value lands in; scalar and container-start events store it, and Close clears the data and
 * element flags as their containers end. Elements stop being built once maxElements are held, and
 * AddElement ends the parse when code and total are known as well, which ReadCatalogueAnswer then
 * accepts as a result.
 */
#include "app/catalogue_answer.h"

#include <json/value.h>

#include <nlohmann/json.hpp>
#include <utility>

namespace lumo {
namespace {

using nlohmann::json;

// The answer's events as they come; containers below the members that count are only
// counted, never built.
class AnswerSax {
 public:
  AnswerSax(std::span<const std::string_view> memberKeys, size_t maxElements)
      : memberKeys_(memberKeys), maxElements_(maxElements) {}

  bool null() { return Scalar(std::string(), std::nullopt); }
  bool boolean(bool value) { return Scalar(value ? "true" : "false", std::nullopt); }
  bool number_integer(json::number_integer_t value) {
    return Scalar(std::to_string(value), static_cast<double>(value));
  }
  bool number_unsigned(json::number_unsigned_t value) {
    return Scalar(std::to_string(value), static_cast<double>(value));
  }
  // The text jsoncpp gives a double, so members read as they always have.
  bool number_float(json::number_float_t value, const json::string_t&) {
    return Scalar(::Json::Value(value).asString(), value);
  }
  bool string(json::string_t& value) { return Scalar(std::move(value), std::nullopt); }
  bool binary(json::binary_t&) { return Fail(); }

  bool start_object(std::size_t) { return Open(true); }
  bool start_array(std::size_t) { return Open(false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(json::string_t& name) {
    if (depth_ == 1) {
      topKey_ = name == "code"    ? TopKey::kCode
                : name == "total" ? TopKey::kTotal
                : name == "data"  ? TopKey::kData
                                  : TopKey::kOther;
    } else if (depth_ == 3 && inElement_) {
      // A member_ equal to the key count marks a key not asked for, so its value is dropped; if
      // memberKeys held a name twice, the last match would win.
      member_ = memberKeys_.size();
      for (size_t i = 0; i < memberKeys_.size(); ++i) {
        if (memberKeys_[i] == name) member_ = i;
      }
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return Fail();
  }

  bool Failed() const { return failed_; }
  bool StoppedEarly() const { return stoppedEarly_; }
  CatalogueAnswer& Answer() { return answer_; }

 private:
  enum class TopKey { kOther, kCode, kTotal, kData };

  bool Fail() {
    failed_ = true;
    return false;
  }

  // A value that is not a container; `number` for numbers.
  bool Scalar(std::string text, std::optional<double> number) {
    if (depth_ == 0) return Fail();  // the answer is an object
    if (depth_ == 1) {
      SetTopMember(number, false);
    } else if (depth_ == 2 && inData_) {
      // A scalar element still takes a place among the maxElements, recorded as a non-object with
      // no members.
      return AddElement(false);
    } else if (depth_ == 3 && inElement_ && member_ < memberKeys_.size()) {
      answer_.elements.back().members[member_] = AnswerMember{std::move(text), false};
    }
    return true;
  }

  bool Open(bool object) {
    // Only an object may open the answer; a top-level array fails.
    if (depth_ == 0 && !object) return Fail();
    if (depth_ == 1) {
      // A container as "code" or "total" clears it, since it has no number; for "data" it records
      // whether it is an array.
      SetTopMember(std::nullopt, !object);
      // Only an array under "data" makes its children elements; {"data":{...}} leaves inData_
      // false, so nothing inside is kept.
      inData_ = topKey_ == TopKey::kData && !object;
    } else if (depth_ == 2 && inData_) {
      if (!AddElement(object)) return false;
    } else if (depth_ == 3 && inElement_ && member_ < memberKeys_.size()) {
      answer_.elements.back().members[member_] = AnswerMember{std::string(), true};
    }
    // The depth rises after the value is placed, so the checks above see the depth of the
    // container holding it; the answer object itself counts as 1.
    if (++depth_ > kMaxAnswerDepth) return Fail();
    return true;
  }

  bool Close() {
    // Landing on depth 1 means a top member's container, such as the data array, has ended;
    // landing on 2 means an element ended, so later depth-3 keys are ignored.
    --depth_;
    if (depth_ == 1) inData_ = false;
    if (depth_ == 2) inElement_ = false;
    return true;
  }

  // A member of the answer object; `array` only matters for "data". A later duplicate
  // replaces an earlier one.
  void SetTopMember(std::optional<double> number, bool array) {
    switch (topKey_) {
      case TopKey::kCode:
        answer_.code = number;
        break;
      case TopKey::kTotal:
        answer_.total = number;
        break;
      case TopKey::kData:
        answer_.dataIsArray = array;
        // A later "data" member drops the elements read from an earlier one.
        answer_.elements.clear();
        break;
      case TopKey::kOther:
        break;
    }
  }

  // The start of an element of "data". False (reading stops) when the elements wanted
  // are in hand and so are the code and the total.
  bool AddElement(bool object) {
    // Cleared first so that a scalar element, or one beyond the limit, takes no members.
    inElement_ = false;
    if (answer_.elements.size() < maxElements_) {
      AnswerElement& element = answer_.elements.emplace_back();
      element.isObject = object;
      if (object) element.members.resize(memberKeys_.size());
      inElement_ = object;
      return true;
    }
    // Past the limit with code or total still unknown, reading goes on through the remaining
    // elements, unbuilt, to reach them.
    if (answer_.code && answer_.total) {
      stoppedEarly_ = true;
      return false;
    }
    return true;
  }

  std::span<const std::string_view> memberKeys_;
  size_t maxElements_;
  CatalogueAnswer answer_;
  size_t depth_ = 0;
  TopKey topKey_ = TopKey::kOther;
  bool inData_ = false;
  bool inElement_ = false;
  size_t member_ = 0;
  bool failed_ = false;
  bool stoppedEarly_ = false;
};

}  // namespace

std::optional<CatalogueAnswer> ReadCatalogueAnswer(std::string_view text,
                                                   std::span<const std::string_view> memberKeys,
                                                   size_t maxElements) {
  AnswerSax sax(memberKeys, maxElements);
  // Text after the answer is allowed, and comments are skipped rather than refused.
  constexpr bool kTextMayFollow = false;  // not strict
  constexpr bool kIgnoreComments = true;
  bool whole = json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json,
                               kTextMayFollow, kIgnoreComments);
  // sax_parse returns false both on a parse error and when AddElement stops it; only that
  // deliberate stop, with no failure recorded, keeps the partial answer.
  if (!whole && (sax.Failed() || !sax.StoppedEarly())) return std::nullopt;
  return std::move(sax.Answer());
}

}  // namespace lumo
