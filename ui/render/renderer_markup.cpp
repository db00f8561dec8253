// Markup text: the inline tag language (fonts, colours, links, images, paragraphs,
// selection, raw text) laid out into lines and drawn. The text is scanned once; line
// measuring places every piece of every line from the tokens, and drawing paints what
// was placed, so that text and images of different heights share one baseline and
// what is measured is what is drawn.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "ui/base/canvas.h"
#include "ui/base/win_constants.h"
#include "ui/render/cairo_helpers.h"
#include "ui/render/markup_scanner.h"
#include "ui/render/renderer.h"
#include "ui/render/text_layout.h"

namespace Nimbo {

namespace {

// Layout adds up pixels in 64 bits, so that no run of tags can overflow; coordinates
// leave it saturated to the 32-bit range.
RECT ToRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return {ClampToInt32(left), ClampToInt32(top), ClampToInt32(right), ClampToInt32(bottom)};
}

bool IsAsciiLetter(UIChar ch) {
  return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}

bool IsTagOpen(UIChar ch) {
  return ch == L'<' || ch == L'{';
}

// A piece of a line, placed.
struct MarkupItem {
  enum class Kind { Text, Ellipsis, Image };
  Kind kind = Kind::Text;
  int64_t x = 0;
  int width = 0;
  const UIChar* chars = nullptr;  // Text and Ellipsis
  int count = 0;
  const FontInfo* font = nullptr;
  DWORD color = 0;
  bool selected = false;             // on the selected colour
  const ImageInfo* image = nullptr;  // Image: cell `cell`, `width` wide
  int cell = 0;
};

struct MarkupLine {
  int64_t top = 0;
  int64_t height = 0;  // text stands on the line's bottom; images are centred in it
  std::vector<MarkupItem> items;
};

struct MarkupLayout {
  std::vector<MarkupLine> lines;  // those to draw
  int linkCount = 0;
  int64_t maxX = 0;    // the furthest the pen reached
  int64_t bottom = 0;  // the last line's bottom, or the lowest image's when lower
};

// The arrays links are written to; no capacity without both arrays.
struct LinkOutput {
  RECT* rects = nullptr;
  CUIString* texts = nullptr;
  int capacity = 0;
};

// What every layout of one call shares: the text, its tokens and how to draw them.
struct MarkupSource {
  const UIChar* text;
  const std::vector<MarkupToken>& tokens;
  IRenderResources& resources;
  const FontInfo& startFont;
  DWORD color;
  UINT format;
};

// Breaks the tokens into lines within a rectangle and places every piece: the one
// measuring pass, for DT_CALCRECT and for drawing alike.
class MarkupLayouter {
 public:
  MarkupLayouter(const MarkupSource& source, const RECT& rect, LinkOutput links,
                 const CUIString* hoverLink, bool stopBelowBottom)
      : source_(source),
        text_(source.text),
        tokens_(source.tokens),
        resources_(source.resources),
        format_(source.format),
        rect_(rect),
        links_(links),
        hoverLink_(hoverLink),
        stopBelowBottom_(stopBelowBottom) {}

  MarkupLayout Run();

 private:
  struct Point {
    int64_t x = 0;
    int64_t y = 0;
  };
  // Where in the text: a token, and for text tokens a character in it.
  struct Position {
    size_t token = 0;
    int offset = 0;
    bool operator==(const Position&) const = default;
  };

  bool AtEnd() const { return pos_.token >= tokens_.size(); }
  bool AtLineFeed() const {
    return !AtEnd() && tokens_[pos_.token].kind == MarkupTokenKind::LineFeed;
  }
  void NextToken() {
    ++pos_.token;
    pos_.offset = 0;
  }
  void SkipChars(const MarkupToken& token, int count) {
    pos_.offset += count;
    if (token.start + pos_.offset >= token.end) NextToken();
  }

  bool SingleLine() const { return format_ & DT_SINGLELINE; }
  const FontInfo& TopFont() const { return fonts_.empty() ? source_.startFont : *fonts_.back(); }
  int64_t ExtraHeight() const { return extraHeights_.empty() ? 0 : extraHeights_.back(); }
  int64_t FontLineHeight() const {
    return int64_t{font_->metrics.height} + font_->metrics.externalLeading + ExtraHeight();
  }
  void RaiseLineHeight() { lineHeight_ = std::max(lineHeight_, FontLineHeight()); }
  void SelectFont(const FontInfo& font) {
    font_ = &font;
    painter_.SetFont(font);
  }
  void SetColorFromStack() { textColor_ = colors_.empty() ? source_.color : colors_.back(); }

  // One step of the layout; false ends it.
  bool Step();
  bool EndLine();
  void FinishLine();
  // False when the tag must be read again at the start of the next line.
  bool OpenTag(const MarkupTag& tag);
  void CloseTag(const MarkupTag& tag);
  void PushFontVariant(bool bold, bool underline, bool italic);
  void OpenLink(const MarkupTag& tag);
  void OpenFont(const MarkupTag& tag);
  bool OpenImageOrItalic(const MarkupTag& tag);
  void PopFont();
  void AddChars(const UIChar* chars, int count);
  void TextRun(const MarkupToken& token);
  int FirstOverflow(const UIChar* run, int length, int64_t available);
  MarkupItem& AddItem(MarkupItem::Kind kind, int64_t x, int width);

  const MarkupSource& source_;
  const UIChar* text_;
  const std::vector<MarkupToken>& tokens_;
  IRenderResources& resources_;
  UINT format_;
  RECT rect_;
  LinkOutput links_;
  const CUIString* hoverLink_;
  bool stopBelowBottom_;

  MarkupLayout layout_;
  MarkupLine line_;
  TextRunPainter painter_;
  const FontInfo* font_ = nullptr;
  DWORD textColor_ = 0;

  Position pos_;
  Position lastLinePos_;
  Point pt_;
  Point linkStart_;
  int linkIndex_ = 0;
  int lineLinkIndex_ = 0;
  std::vector<const FontInfo*> fonts_;
  std::vector<DWORD> colors_;
  std::vector<int32_t> extraHeights_;
  int64_t lineHeight_ = 0;
  int64_t maxX_ = 0;
  int64_t minHeight_ = 0;
  bool inLink_ = false;
  bool selected_ = false;
  bool lineEnd_ = false;
};

MarkupLayout MarkupLayouter::Run() {
  SelectFont(source_.startFont);
  textColor_ = source_.color;
  pt_ = {rect_.left, rect_.top};
  linkStart_ = pt_;
  lineHeight_ = FontLineHeight();
  line_.top = pt_.y;
  bool stopped = false;
  while (!AtEnd()) {
    if (!Step()) {
      stopped = true;
      break;
    }
  }
  if (!stopped) {
    // The last line's links reach down to its bottom too.
    for (int i = lineLinkIndex_; i < linkIndex_; ++i)
      links_.rects[i].bottom = ClampToInt32(pt_.y + lineHeight_);
    FinishLine();
  }
  layout_.linkCount = linkIndex_;
  layout_.maxX = maxX_;
  layout_.bottom = std::max(minHeight_, pt_.y + lineHeight_);
  return std::move(layout_);
}

bool MarkupLayouter::Step() {
  if (pt_.x >= rect_.right || AtLineFeed() || lineEnd_) {
    if (!EndLine()) return false;
  } else {
    const MarkupToken& token = tokens_[pos_.token];
    switch (token.kind) {
      case MarkupTokenKind::OpenTag:
        if (OpenTag(token.tag)) NextToken();
        break;
      case MarkupTokenKind::CloseTag:
        CloseTag(token.tag);
        NextToken();
        break;
      case MarkupTokenKind::Escape:
        AddChars(text_ + token.start + 1, 1);
        NextToken();
        break;
      case MarkupTokenKind::Text:
        if (text_[token.start + pos_.offset] == L' ') {
          // Drawn all the same: an underlined font underlines spaces too.
          AddChars(text_ + token.start + pos_.offset, 1);
          SkipChars(token, 1);
          break;
        }
        TextRun(token);
        break;
      case MarkupTokenKind::RawText:
        TextRun(token);
        break;
      case MarkupTokenKind::LineFeed:
        break;
    }
  }
  maxX_ = std::max(maxX_, pt_.x);
  if (pt_.x >= rect_.right || AtEnd() || AtLineFeed()) lineEnd_ = true;
  return true;
}

bool MarkupLayouter::EndLine() {
  if (AtLineFeed()) NextToken();
  lineEnd_ = false;
  const int64_t lineBottom = pt_.y + lineHeight_;
  if (inLink_ && linkIndex_ < links_.capacity) {
    // The link goes on in the next line, under the same text.
    links_.rects[linkIndex_] =
        ToRect(linkStart_.x, linkStart_.y, std::min<int64_t>(pt_.x, rect_.right), lineBottom);
    ++linkIndex_;
    if (linkIndex_ < links_.capacity) links_.texts[linkIndex_] = links_.texts[linkIndex_ - 1];
  }
  for (int i = lineLinkIndex_; i < linkIndex_; ++i)
    links_.rects[i].bottom = ClampToInt32(lineBottom);
  lineLinkIndex_ = linkIndex_;

  if (stopBelowBottom_ && line_.top > rect_.bottom) return false;
  FinishLine();
  if (SingleLine()) return false;
  pt_.x = rect_.left;
  pt_.y += lineHeight_;
  // A line that took no text would repeat forever.
  if (pos_ == lastLinePos_) return false;
  lastLinePos_ = pos_;
  if (stopBelowBottom_ && pt_.y > rect_.bottom) return false;
  linkStart_ = pt_;
  lineHeight_ = FontLineHeight();
  line_ = MarkupLine{};
  line_.top = pt_.y;
  return true;
}

void MarkupLayouter::FinishLine() {
  if (stopBelowBottom_ && line_.top > rect_.bottom) return;
  line_.height = lineHeight_;
  layout_.lines.push_back(std::move(line_));
}

MarkupItem& MarkupLayouter::AddItem(MarkupItem::Kind kind, int64_t x, int width) {
  MarkupItem& item = line_.items.emplace_back();
  item.kind = kind;
  item.x = x;
  item.width = width;
  item.font = font_;
  item.color = textColor_;
  item.selected = selected_;
  return item;
}

bool MarkupLayouter::OpenTag(const MarkupTag& tag) {
  switch (tag.letter) {
    case L'a':
      OpenLink(tag);
      break;
    case L'b':
      if (!TopFont().bold) PushFontVariant(true, TopFont().underline, TopFont().italic);
      break;
    case L'u':
      if (!TopFont().underline) PushFontVariant(TopFont().bold, true, TopFont().italic);
      break;
    case L'c':
      colors_.push_back(static_cast<DWORD>(tag.value));
      SetColorFromStack();
      break;
    case L'f':
      OpenFont(tag);
      break;
    case L'i':
      return OpenImageOrItalic(tag);
    case L'n':
      if (!SingleLine()) lineEnd_ = true;
      break;
    case L'p':
      if (pt_.x > rect_.left) lineEnd_ = true;
      extraHeights_.push_back(tag.value);
      RaiseLineHeight();
      break;
    case L's':
      selected_ = !selected_;
      break;
    case L'x':
      pt_.x += tag.value;
      break;
    case L'y':
      lineHeight_ = tag.value;
      break;
    default:  // "r" included: the scanner reads raw text
      break;
  }
  return true;
}

void MarkupLayouter::PushFontVariant(bool bold, bool underline, bool italic) {
  const FontInfo& top = TopFont();
  const FontInfo* variant =
      resources_.FindOrRegisterFont(top.face.Data(), top.size, bold, underline, italic);
  if (variant == nullptr) return;
  fonts_.push_back(variant);
  SelectFont(*variant);
  RaiseLineHeight();
}

void MarkupLayouter::OpenLink(const MarkupTag& tag) {
  if (linkIndex_ < links_.capacity) links_.texts[linkIndex_] = tag.text;
  DWORD linkColor = source_.color != 0 ? source_.color : resources_.LinkFontColor();
  if (hoverLink_ != nullptr && linkIndex_ < links_.capacity &&
      links_.texts[linkIndex_] == hoverLink_->Data())
    linkColor = resources_.LinkHoverFontColor();
  colors_.push_back(linkColor);
  textColor_ = linkColor;
  if (!TopFont().underline) PushFontVariant(TopFont().bold, true, TopFont().italic);
  linkStart_ = pt_;
  inLink_ = true;
}

void MarkupLayouter::OpenFont(const MarkupTag& tag) {
  const FontInfo* font = tag.fontById
                             ? resources_.FontInfoById(tag.value)
                             : resources_.FindOrRegisterFont(tag.text.Data(), tag.value, tag.bold,
                                                             tag.underline, tag.italic);
  if (font == nullptr) return;
  fonts_.push_back(font);
  SelectFont(*font);
  RaiseLineHeight();
}

bool MarkupLayouter::OpenImageOrItalic(const MarkupTag& tag) {
  if (tag.italic) {
    if (!TopFont().italic) PushFontVariant(TopFont().bold, TopFont().underline, true);
    return true;
  }
  if (tag.text.IsEmpty()) return true;
  const ImageInfo* image = resources_.ImageByNameOrLoad(
      tag.text.Data(), tag.resType.IsEmpty() ? nullptr : tag.resType.Data(), 0, nullptr);
  if (image == nullptr) return true;

  const int width = tag.value > 1 ? image->width / tag.value : image->width;
  const int height = image->height;
  if (pt_.x + width > rect_.right && pt_.x > rect_.left && !SingleLine()) {
    lineEnd_ = true;
    return false;
  }
  MarkupItem& item = AddItem(MarkupItem::Kind::Image, pt_.x, width);
  item.image = image;
  item.cell = tag.index;
  lineHeight_ = std::max<int64_t>(lineHeight_, height);
  pt_.x += width;
  minHeight_ = pt_.y + height;
  return true;
}

void MarkupLayouter::CloseTag(const MarkupTag& tag) {
  switch (tag.letter) {
    case L'a':
      if (linkIndex_ < links_.capacity) {
        links_.rects[linkIndex_] =
            ToRect(linkStart_.x, linkStart_.y, pt_.x,
                   pt_.y + font_->metrics.height + font_->metrics.externalLeading);
        ++linkIndex_;
      }
      if (!colors_.empty()) colors_.pop_back();
      SetColorFromStack();
      inLink_ = false;
      PopFont();
      break;
    case L'b':
    case L'f':
    case L'i':
    case L'u':
      PopFont();
      break;
    case L'c':
      if (!colors_.empty()) colors_.pop_back();
      SetColorFromStack();
      break;
    case L'p':
      if (pt_.x > rect_.left) lineEnd_ = true;
      if (!extraHeights_.empty()) extraHeights_.pop_back();
      RaiseLineHeight();
      break;
    case L's':
      selected_ = !selected_;
      break;
    default:
      break;
  }
}

void MarkupLayouter::PopFont() {
  const FontInfo& leaving = TopFont();
  if (!fonts_.empty()) fonts_.pop_back();
  const FontInfo& next = TopFont();
  // Upright text after italic text starts a little further right, clear of the slant.
  if (leaving.metrics.italic && !next.italic) pt_.x += painter_.TrailingWidth(L' ') / 2;
  SelectFont(next);
  RaiseLineHeight();
}

void MarkupLayouter::AddChars(const UIChar* chars, int count) {
  const int width = painter_.Measure(chars, count);
  MarkupItem& item = AddItem(MarkupItem::Kind::Text, pt_.x, width);
  item.chars = chars;
  item.count = count;
  pt_.x += width;
}

void MarkupLayouter::TextRun(const MarkupToken& token) {
  const int from = token.start + pos_.offset;
  const UIChar* run = text_ + from;
  const int length = token.end - from;
  // A bracket that began no tag is taken without looking at its width.
  const bool bracketFirst =
      token.kind == MarkupTokenKind::Text && pos_.offset == 0 && IsTagOpen(*run);
  const int64_t startX = pt_.x;
  int chars = length;
  int overflow = FirstOverflow(run, length, rect_.right - pt_.x);
  if (bracketFirst && overflow == 1) overflow = length > 1 ? 2 : 0;
  if (overflow > 0) {
    // Each line takes at least one character.
    chars = pt_.x != rect_.left ? overflow - 1 : overflow;
    if (format_ & DT_WORDBREAK) {
      // A line may break after any character that is not an ASCII letter.
      for (int k = overflow - 1; k >= (bracketFirst ? 2 : 1); --k) {
        if (!IsAsciiLetter(run[k - 1])) {
          chars = k;
          break;
        }
      }
    }
    if ((format_ & DT_END_ELLIPSIS) && chars > 0) {
      chars -= chars > 1 ? 2 : 1;
      pt_.x = rect_.right;
    }
    lineEnd_ = true;
  }

  const int width = painter_.Measure(run, chars);
  int64_t x = startX;
  const int64_t rectWidth = int64_t{rect_.right} - rect_.left;
  if (!SingleLine() && (format_ & DT_CENTER))
    x += (rectWidth - width) / 2;
  else if (!SingleLine() && (format_ & DT_RIGHT))
    x += rectWidth - width;
  if (chars > 0) {
    MarkupItem& item = AddItem(MarkupItem::Kind::Text, x, width);
    item.chars = run;
    item.count = chars;
  }
  if (pt_.x >= rect_.right && (format_ & DT_END_ELLIPSIS)) {
    static constexpr UIChar kEllipsis[] = L"...";
    MarkupItem& item = AddItem(MarkupItem::Kind::Ellipsis, x + width, 0);
    item.chars = kEllipsis;
    item.count = 3;
  }
  pt_.x += width;
  SkipChars(token, chars);
}

// The fewest leading characters of the run wider than `available` pixels; 0 when the
// whole run fits. Linear in the part of the run a line can hold.
int MarkupLayouter::FirstOverflow(const UIChar* run, int length, int64_t available) {
  const int64_t maxCharWidth = std::max(1, font_->metrics.maxCharWidth);
  // No character is wider than the font's widest advance.
  if (length * maxCharWidth < available) return 0;
  const int space = static_cast<int>(std::min<int64_t>(available, INT_MAX));
  // Lay out a window of the run that likely holds the break, widened until it does.
  int window = static_cast<int>(std::min<int64_t>(length, 4 * (available / maxCharWidth) + 16));
  int within = 0;
  for (;;) {
    within = painter_.CountWithin(run, window, space);
    if (within < window) break;
    if (window == length) return 0;
    window = static_cast<int>(std::min<int64_t>(length, int64_t{window} * 2));
  }
  // A prefix measured alone may differ from its place in the longer layout (shaping at
  // the cut), so settle the break by measuring prefixes around that place.
  auto fits = [&](int count) { return painter_.Measure(run, count) <= available; };
  int fit = within;
  int wide = within + 1;
  if (!fits(fit)) {
    wide = fit;
    for (int step = 1;; step *= 2) {
      fit = std::max(0, wide - step);
      if (fit == 0 || fits(fit)) break;
      wide = fit;
    }
  } else if (fits(wide)) {
    fit = wide;
    for (int step = 1;; step *= 2) {
      wide = std::min(length, fit + step);
      if (!fits(wide)) break;
      if (wide == length) return 0;
      fit = wide;
    }
  }
  while (wide - fit > 1) {
    const int middle = fit + (wide - fit) / 2;
    if (fits(middle))
      fit = middle;
    else
      wide = middle;
  }
  return wide;
}

// Lays the text out in `rect` without link output, for the size only.
MarkupLayout MeasureSize(const MarkupSource& source, const RECT& rect) {
  return MarkupLayouter(source, rect, LinkOutput{}, nullptr, false).Run();
}

// With alignment flags, the text's measured size places it in `rect` first.
void AlignByMeasuring(const MarkupSource& source, RECT& rect) {
  const UINT format = source.format;
  if (!(format & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM))) return;
  const MarkupLayout measured = MeasureSize(source, {0, 0, 9999, 100});
  const int64_t w = std::min<int64_t>(9999, measured.maxX);
  const int64_t h = ClampToInt32(measured.bottom);
  int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
  if (format & DT_SINGLELINE) {
    if (format & DT_CENTER) {
      left += (right - left) / 2 - w / 2;
      right = left + w;
    }
    if (format & DT_RIGHT) left = right - w;
  }
  if (format & DT_VCENTER) {
    top += (bottom - top) / 2 - h / 2;
    bottom = top + h;
  }
  if (format & DT_BOTTOM) top = bottom - h;
  rect = ToRect(left, top, right, bottom);
}

// The text of the first link, among those of the previous call, under the mouse.
const CUIString* HoverLink(IRenderResources& resources, const LinkOutput& links) {
  const POINT mouse = resources.LastMousePos();
  for (int i = 0; i < links.capacity; ++i) {
    if (ContainsPoint(links.rects[i], mouse)) return &links.texts[i];
  }
  return nullptr;
}

void DrawImageCell(Canvas& dc, const MarkupItem& item, const MarkupLine& line) {
  const int height = item.image->height;
  int64_t bottom = line.top + line.height;
  if (height < line.height) bottom -= (line.height - height) / 2;
  if (!IsWithinCairoRange(item.x) || !IsWithinCairoRange(bottom)) return;
  const RECT cell = ToRect(item.x, bottom - height, item.x + item.width, bottom);
  NineGrid grid;
  grid.source = {item.width * item.cell, 0, item.width * (item.cell + 1), height};
  grid.alpha = item.image->hasAlpha;
  CRenderer::DrawNineGrid(dc, item.image->bitmap.get(), cell, cell, grid);
}

// Paints the placed lines; nothing here measures or breaks text.
void DrawLines(Canvas& dc, const std::vector<MarkupLine>& lines, DWORD selectedColor) {
  TextRunPainter painter;
  for (const MarkupLine& line : lines) {
    for (const MarkupItem& item : line.items) {
      if (item.kind == MarkupItem::Kind::Image) {
        DrawImageCell(dc, item, line);
        continue;
      }
      const TextMetrics& metrics = item.font->metrics;
      // Text stands on the line's bottom; the ellipsis hangs from its top.
      const int64_t top = item.kind == MarkupItem::Kind::Ellipsis
                              ? line.top
                              : line.top + line.height - metrics.height - metrics.externalLeading;
      if (!IsWithinCairoRange(item.x) || !IsWithinCairoRange(top)) continue;
      painter.SetFont(*item.font);
      painter.Draw(dc.Cairo(), static_cast<int>(item.x), static_cast<int>(top), item.chars,
                   item.count, item.color, item.selected ? &selectedColor : nullptr);
    }
  }
}

}  // namespace

void CRenderer::DrawMarkupText(Canvas& dc, IRenderResources* resources, RECT& rect,
                               const UIChar* text, DWORD color, RECT* linkRects,
                               CUIString* linkTexts, int& linkCount, int fontId, UINT format) {
  if (resources == nullptr || text == nullptr || IsEmptyRect(rect)) return;
  LinkOutput links;
  if (linkRects != nullptr && linkTexts != nullptr) links = {linkRects, linkTexts, linkCount};
  const FontInfo* startFont = resources->FontInfoById(fontId);
  if (startFont == nullptr) startFont = resources->DefaultFontInfo();
  if (startFont == nullptr) {
    linkCount = 0;
    return;
  }
  const std::vector<MarkupToken> tokens = ScanMarkup(text);
  const MarkupSource source{text, tokens, *resources, *startFont, color, format};

  if (format & DT_CALCRECT) {
    const MarkupLayout layout = MarkupLayouter(source, rect, links, nullptr, false).Run();
    rect.bottom = ClampToInt32(layout.bottom);
    rect.right = ClampToInt32(std::min<int64_t>(rect.right, layout.maxX));
    linkCount = layout.linkCount;
    return;
  }
  CanvasClip clip(dc, rect);
  AlignByMeasuring(source, rect);
  const CUIString* hoverLink = HoverLink(*resources, links);
  // The hover text is read before the layout overwrites the link texts.
  const CUIString hoverText = hoverLink != nullptr ? *hoverLink : CUIString();
  const MarkupLayout layout =
      MarkupLayouter(source, rect, links, hoverLink != nullptr ? &hoverText : nullptr, true).Run();
  DrawLines(dc, layout.lines, resources->SelectedBkColor());
  linkCount = layout.linkCount;
}

}  // namespace Nimbo
