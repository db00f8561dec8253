// Markup text: the inline tag language (fonts, colours, links, images, paragraphs,
// selection, raw text) laid out into lines. While drawing, every line is laid out twice:
// once to learn its height, once to draw, so that text and images of different heights
// share one baseline.
#include <algorithm>
#include <climits>
#include <cwchar>
#include <vector>

#include "ui/platform/canvas.h"
#include "ui/platform/win_constants.h"
#include "ui/render/cairo_helpers.h"
#include "ui/render/renderer.h"
#include "ui/render/text_layout.h"

namespace Nimbo {

namespace {

// The size of a font an "f" tag names without one.
constexpr int kMarkupFontSize = 10;

bool IsAsciiLetter(UIChar ch) {
  return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}

bool IsTagEnd(UIChar ch) {
  return ch == L'>' || ch == L'}';
}

bool IsTagOpen(UIChar ch) {
  return ch == L'<' || ch == L'{';
}

bool InRect(const RECT& r, const POINT& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A number as the platform's 32-bit strtol reads it: clamped to the int range.
int32_t ClampToInt32(long value) {
  return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

class MarkupText {
 public:
  MarkupText(Canvas& dc, IRenderResources& resources, RECT& rect, const UIChar* text, DWORD color,
             RECT* linkRects, CUIString* linkTexts, int linkCapacity, int fontId, UINT format)
      : dc_(dc),
        resources_(resources),
        rect_(rect),
        text_(text),
        length_(static_cast<int>(std::wcslen(text))),
        color_(color),
        linkRects_(linkRects),
        linkTexts_(linkTexts),
        linkCapacity_(linkCapacity),
        fontId_(fontId),
        format_(format),
        drawing_(!(format & DT_CALCRECT)) {}

  // Lays the text out (and draws it); answers the number of links written.
  int Run();

 private:
  struct LineState {
    std::vector<const FontInfo*> fonts;
    std::vector<DWORD> colors;
    std::vector<int> extraHeights;
    int pos = -1;
    bool inRaw = false;
    bool selected = false;
  };

  // The character at i; the line feed before the text (index -1) is where the first
  // line starts, as every later line starts at the line feed that ended the one before.
  UIChar At(int i) const { return i < 0 ? L'\n' : (i < length_ ? text_[i] : 0); }
  int SkipSpaces(int i) const {
    while (At(i) > 0 && At(i) <= L' ')
      ++i;
    return i;
  }
  long ReadNumber(int& i, int base) const {
    UIChar* end = nullptr;
    const long value = std::wcstol(text_ + i, &end, base);
    i = static_cast<int>(end - text_);
    return value;
  }
  // Characters from i up to a tag end (and, with `stopAtSpace`, a space).
  CUIString ReadUntilTagEnd(int& i, bool stopAtSpace) const {
    const int start = i;
    while (At(i) != 0 && !IsTagEnd(At(i)) && !(stopAtSpace && At(i) == L' '))
      ++i;
    return CUIString(text_ + start, i - start);
  }

  // "<{>" and "<}>" stand for a brace, "{<}" and "{>}" for an angle bracket.
  bool IsEscape(int i) const {
    const UIChar middle = At(i + 1);
    return (At(i) == L'<' && At(i + 2) == L'>' && (middle == L'{' || middle == L'}')) ||
           (At(i) == L'{' && At(i + 2) == L'}' && (middle == L'<' || middle == L'>'));
  }
  bool OutputPass() const { return drawing_ && lineDraw_; }
  bool SingleLine() const { return format_ & DT_SINGLELINE; }
  const FontInfo& TopFont() const { return fonts_.empty() ? *startFont_ : *fonts_.back(); }
  int ExtraHeight() const { return extraHeights_.empty() ? 0 : extraHeights_.back(); }
  int FontLineHeight() const {
    return font_->metrics.height + font_->metrics.externalLeading + ExtraHeight();
  }
  void RaiseLineHeight() { lineHeight_ = std::max(lineHeight_, FontLineHeight()); }
  void SelectFont(const FontInfo& font) {
    font_ = &font;
    painter_.SetFont(font);
  }
  void SetColorFromStack() { textColor_ = colors_.empty() ? color_ : colors_.back(); }

  void PrepareHoverLink();
  void AlignByMeasuring();
  void RestoreLineStart();
  void SaveLineStart();
  // One step of the main loop; false ends the layout.
  bool Step();
  bool EndLine();
  void OpenTag();
  void CloseTag();
  void PushFontVariant(bool bold, bool underline, bool italic);
  void OpenLink();
  void OpenFont();
  // Answers the position to read again from (the tag's start) when the image moves to
  // the next line, else -1.
  int OpenImageOrItalic(int tagStart);
  void PopFont();
  void Escape();
  void Space();
  void TextRun();
  void DrawChars(int x, const UIChar* chars, int count, int top);
  int TextTop() const {
    return pt_.y + measuredHeight_ - font_->metrics.height - font_->metrics.externalLeading;
  }

  Canvas& dc_;
  IRenderResources& resources_;
  RECT& rect_;
  const UIChar* text_;
  int length_;
  DWORD color_;
  RECT* linkRects_;
  CUIString* linkTexts_;
  int linkCapacity_;
  int fontId_;
  UINT format_;
  bool drawing_;

  const FontInfo* startFont_ = nullptr;
  const FontInfo* font_ = nullptr;
  DWORD textColor_ = 0;
  bool opaque_ = false;
  TextRunPainter painter_;

  CUIString hoverLink_;
  bool hasHoverLink_ = false;

  int pos_ = 0;
  POINT pt_;
  int linkIndex_ = 0;
  std::vector<const FontInfo*> fonts_;
  std::vector<DWORD> colors_;
  std::vector<int> extraHeights_;
  int lineHeight_ = 0;
  int measuredHeight_ = 0;
  int maxX_ = 0;
  int minHeight_ = 0;
  POINT linkStart_;
  bool inLink_ = false;
  bool inRaw_ = false;
  bool selected_ = false;
  bool lineEnd_ = false;
  bool lineDraw_ = false;

  LineState line_;
  bool lineInLink_ = false;
  int lineLinkIndex_ = 0;
  int lastLinePos_ = 0;
};

int MarkupText::Run() {
  startFont_ = resources_.FontInfoById(fontId_);
  if (startFont_ == nullptr) startFont_ = resources_.DefaultFontInfo();
  if (startFont_ == nullptr) return 0;
  SelectFont(*startFont_);
  textColor_ = color_;

  const RECT original = rect_;
  if (drawing_) dc_.PushClip(original);
  AlignByMeasuring();
  PrepareHoverLink();

  pt_ = {rect_.left, rect_.top};
  linkStart_ = pt_;
  lineHeight_ = FontLineHeight();
  // A text that starts with a line feed ends its first line at once.
  if (At(0) == L'\n') {
    lineEnd_ = true;
    if (drawing_) RestoreLineStart();
  }
  while (At(pos_) != 0) {
    if (!Step()) break;
  }
  if (format_ & DT_CALCRECT) {
    rect_.bottom = std::max(minHeight_, pt_.y + lineHeight_);
    rect_.right = std::min(rect_.right, maxX_);
  }
  if (drawing_) dc_.PopClip();
  return linkIndex_;
}

void MarkupText::AlignByMeasuring() {
  if (!drawing_ || !(format_ & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM))) return;
  RECT measured{0, 0, 9999, 100};
  int noLinks = 0;
  CRenderer::DrawMarkupText(dc_, &resources_, measured, text_, color_, nullptr, nullptr, noLinks,
                            fontId_, format_ | DT_CALCRECT);
  const int w = measured.right - measured.left;
  const int h = measured.bottom - measured.top;
  if (SingleLine()) {
    if (format_ & DT_CENTER) {
      rect_.left += WidthOf(rect_) / 2 - w / 2;
      rect_.right = rect_.left + w;
    }
    if (format_ & DT_RIGHT) rect_.left = rect_.right - w;
  }
  if (format_ & DT_VCENTER) {
    rect_.top += HeightOf(rect_) / 2 - h / 2;
    rect_.bottom = rect_.top + h;
  }
  if (format_ & DT_BOTTOM) rect_.top = rect_.bottom - h;
}

void MarkupText::PrepareHoverLink() {
  if (linkRects_ == nullptr || linkTexts_ == nullptr) return;
  const POINT mouse = resources_.LastMousePos();
  for (int i = 0; i < linkCapacity_; ++i) {
    if (InRect(linkRects_[i], mouse)) {
      hoverLink_ = linkTexts_[i];
      hasHoverLink_ = true;
      return;
    }
  }
}

void MarkupText::RestoreLineStart() {
  fonts_ = line_.fonts;
  colors_ = line_.colors;
  extraHeights_ = line_.extraHeights;
  measuredHeight_ = lineHeight_;
  pos_ = line_.pos;
  inRaw_ = line_.inRaw;
  selected_ = line_.selected;
  SetColorFromStack();
  SelectFont(TopFont());
  if (selected_) opaque_ = true;
}

void MarkupText::SaveLineStart() {
  line_.fonts = fonts_;
  line_.colors = colors_;
  line_.extraHeights = extraHeights_;
  line_.pos = pos_;
  line_.inRaw = inRaw_;
  line_.selected = selected_;
}

bool MarkupText::Step() {
  const UIChar ch = At(pos_);
  if (pt_.x >= rect_.right || ch == L'\n' || lineEnd_) {
    if (!EndLine()) return false;
  } else if (!inRaw_ && IsTagOpen(ch) && At(pos_ + 1) >= L'a' && At(pos_ + 1) <= L'z' &&
             (At(pos_ + 2) == L' ' || IsTagEnd(At(pos_ + 2)))) {
    OpenTag();
  } else if (!inRaw_ && IsTagOpen(ch) && At(pos_ + 1) == L'/') {
    CloseTag();
  } else if (!inRaw_ && IsEscape(pos_)) {
    Escape();
  } else if (!inRaw_ && ch == L' ') {
    Space();
  } else {
    TextRun();
  }

  maxX_ = std::max<int>(maxX_, pt_.x);
  const UIChar next = At(pos_);
  if (pt_.x >= rect_.right || next == L'\n' || next == 0) lineEnd_ = true;
  if (drawing_ && lineEnd_) {
    if (!lineDraw_)
      RestoreLineStart();
    else
      SaveLineStart();
  }
  return true;
}

bool MarkupText::EndLine() {
  if (At(pos_) == L'\n') ++pos_;
  lineEnd_ = false;
  if (OutputPass()) {
    if (inLink_ && linkIndex_ < linkCapacity_) ++linkIndex_;
    lineInLink_ = inLink_;
    lineLinkIndex_ = linkIndex_;
  } else {
    const int lineBottom = pt_.y + lineHeight_;
    if (inLink_ && linkIndex_ < linkCapacity_) {
      // The link goes on in the next line, under the same text.
      linkRects_[linkIndex_] = {linkStart_.x, linkStart_.y, std::min<int32_t>(pt_.x, rect_.right),
                                lineBottom};
      ++linkIndex_;
      if (linkIndex_ < linkCapacity_) linkTexts_[linkIndex_] = linkTexts_[linkIndex_ - 1];
    }
    for (int i = lineLinkIndex_; i < linkIndex_; ++i)
      linkRects_[i].bottom = lineBottom;
    if (drawing_) {
      inLink_ = lineInLink_;
      linkIndex_ = lineLinkIndex_;
    } else {
      lineLinkIndex_ = linkIndex_;
    }
  }
  if (SingleLine() && (!drawing_ || lineDraw_)) return false;
  if (drawing_) lineDraw_ = !lineDraw_;
  pt_.x = rect_.left;
  if (!lineDraw_) {
    pt_.y += lineHeight_;
    // A line that took no text would repeat forever.
    if (pos_ == lastLinePos_) return false;
    lastLinePos_ = pos_;
  }
  if (drawing_ && pt_.y > rect_.bottom) return false;
  linkStart_ = pt_;
  lineHeight_ = FontLineHeight();
  return pt_.x < rect_.right;
}

void MarkupText::OpenTag() {
  const int tagStart = pos_;
  const UIChar letter = At(pos_ + 1);
  pos_ += 2;
  int readAgainFrom = -1;
  switch (letter) {
    case L'a':
      OpenLink();
      break;
    case L'b':
      if (!TopFont().bold) PushFontVariant(true, TopFont().underline, TopFont().italic);
      break;
    case L'u':
      if (!TopFont().underline) PushFontVariant(TopFont().bold, true, TopFont().italic);
      break;
    case L'c': {
      pos_ = SkipSpaces(pos_);
      if (At(pos_) == L'#') ++pos_;
      colors_.push_back(static_cast<DWORD>(ClampToInt32(ReadNumber(pos_, 16))));
      SetColorFromStack();
      break;
    }
    case L'f':
      OpenFont();
      break;
    case L'i':
      readAgainFrom = OpenImageOrItalic(tagStart);
      break;
    case L'n':
      if (!SingleLine()) lineEnd_ = true;
      break;
    case L'p': {
      if (pt_.x > rect_.left) lineEnd_ = true;
      pos_ = SkipSpaces(pos_);
      extraHeights_.push_back(ClampToInt32(ReadNumber(pos_, 10)));
      RaiseLineHeight();
      break;
    }
    case L'r':
      inRaw_ = true;
      break;
    case L's':
      selected_ = !selected_;
      if (OutputPass()) opaque_ = selected_;
      break;
    case L'x': {
      pos_ = SkipSpaces(pos_);
      pt_.x += ClampToInt32(ReadNumber(pos_, 10));
      break;
    }
    case L'y': {
      pos_ = SkipSpaces(pos_);
      lineHeight_ = ClampToInt32(ReadNumber(pos_, 10));
      break;
    }
    default:
      break;
  }
  if (readAgainFrom >= 0) {
    pos_ = readAgainFrom;
    return;
  }
  while (At(pos_) != 0 && !IsTagEnd(At(pos_)))
    ++pos_;
  if (At(pos_) != 0) ++pos_;
}

void MarkupText::PushFontVariant(bool bold, bool underline, bool italic) {
  const FontInfo& top = TopFont();
  const FontInfo* variant =
      resources_.FindOrRegisterFont(top.face.Data(), top.size, bold, underline, italic);
  if (variant == nullptr) return;
  fonts_.push_back(variant);
  SelectFont(*variant);
  RaiseLineHeight();
}

void MarkupText::OpenLink() {
  pos_ = SkipSpaces(pos_);
  if (linkIndex_ < linkCapacity_ && !lineDraw_) {
    int end = pos_;
    linkTexts_[linkIndex_] = ReadUntilTagEnd(end, false);
  }
  DWORD linkColor = color_ != 0 ? color_ : resources_.LinkFontColor();
  if (hasHoverLink_ && linkIndex_ < linkCapacity_ && linkTexts_[linkIndex_] == hoverLink_)
    linkColor = resources_.LinkHoverFontColor();
  colors_.push_back(linkColor);
  textColor_ = linkColor;
  if (!TopFont().underline) PushFontVariant(TopFont().bold, true, TopFont().italic);
  linkStart_ = pt_;
  inLink_ = true;
}

void MarkupText::OpenFont() {
  pos_ = SkipSpaces(pos_);
  const int numberStart = pos_;
  const long id = ReadNumber(pos_, 10);
  const FontInfo* font = nullptr;
  if (pos_ != numberStart) {
    font = resources_.FontInfoById(ClampToInt32(id));
  } else {
    const CUIString face = ReadUntilTagEnd(pos_, true);
    pos_ = SkipSpaces(pos_);
    int size = kMarkupFontSize;
    if (At(pos_) >= L'0' && At(pos_) <= L'9') size = ClampToInt32(ReadNumber(pos_, 10));
    pos_ = SkipSpaces(pos_);
    CUIString style = ReadUntilTagEnd(pos_, false);
    style.ToLower();
    font = resources_.FindOrRegisterFont(face.Data(), size, style.Find(L"bold") >= 0,
                                         style.Find(L"underline") >= 0, style.Find(L"italic") >= 0);
  }
  if (font == nullptr) return;
  fonts_.push_back(font);
  SelectFont(*font);
  RaiseLineHeight();
}

int MarkupText::OpenImageOrItalic(int tagStart) {
  const int restStart = pos_;
  pos_ = SkipSpaces(pos_);
  const CUIString name = ReadUntilTagEnd(pos_, true);
  if (name.IsEmpty()) {
    if (!TopFont().italic) PushFontVariant(TopFont().bold, TopFont().underline, true);
    return -1;
  }
  pos_ = SkipSpaces(pos_);
  const int count = std::max(1, ClampToInt32(ReadNumber(pos_, 10)));
  pos_ = SkipSpaces(pos_);
  int index = ClampToInt32(ReadNumber(pos_, 10));
  if (index < 0 || index >= count) index = 0;

  const CUIString rest(text_ + restStart);
  const ImageInfo* image = nullptr;
  if (rest.Find(L"file='") >= 0 || rest.Find(L"res='") >= 0) {
    ImageDescription items;
    ApplyDescriptionItems(items, rest.Data());
    if (!items.imageName.IsEmpty())
      image = resources_.ImageByNameOrLoad(items.imageName.Data(),
                                           items.resType.IsEmpty() ? nullptr : items.resType.Data(),
                                           0, nullptr);
  } else {
    image = resources_.ImageByNameOrLoad(name.Data(), nullptr, 0, nullptr);
  }
  if (image == nullptr) return -1;

  const int width = count > 1 ? image->width / count : image->width;
  const int height = image->height;
  if (pt_.x + width > rect_.right && pt_.x > rect_.left && !SingleLine()) {
    lineEnd_ = true;
    return tagStart;
  }
  if (OutputPass()) {
    RECT cell{pt_.x, pt_.y + measuredHeight_ - height, pt_.x + width, pt_.y + measuredHeight_};
    if (height < measuredHeight_) {
      cell.bottom -= (measuredHeight_ - height) / 2;
      cell.top = cell.bottom - height;
    }
    NineGrid grid;
    grid.source = {width * index, 0, width * (index + 1), height};
    grid.alpha = image->hasAlpha;
    CRenderer::DrawNineGrid(dc_, image->bitmap, cell, cell, grid);
  }
  lineHeight_ = std::max(lineHeight_, height);
  pt_.x += width;
  minHeight_ = pt_.y + height;
  return -1;
}

void MarkupText::CloseTag() {
  const UIChar letter = At(pos_ + 2);
  pos_ += 2;
  switch (letter) {
    case L'a':
      if (linkIndex_ < linkCapacity_) {
        if (!lineDraw_) {
          linkRects_[linkIndex_] = {linkStart_.x, linkStart_.y, pt_.x,
                                    pt_.y + font_->metrics.height + font_->metrics.externalLeading};
        }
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
      if (OutputPass()) opaque_ = selected_;
      break;
    default:
      break;
  }
  while (At(pos_) != 0 && !IsTagEnd(At(pos_)))
    ++pos_;
  if (At(pos_) != 0) ++pos_;
}

void MarkupText::PopFont() {
  const FontInfo& leaving = TopFont();
  if (!fonts_.empty()) fonts_.pop_back();
  const FontInfo& next = TopFont();
  // Upright text after italic text starts a little further right, clear of the slant.
  if (leaving.metrics.italic && !next.italic) pt_.x += painter_.TrailingWidth(L' ') / 2;
  SelectFont(next);
  RaiseLineHeight();
}

void MarkupText::Escape() {
  const UIChar* ch = text_ + pos_ + 1;
  const int width = painter_.Measure(ch, 1);
  if (OutputPass()) DrawChars(pt_.x, ch, 1, TextTop());
  pt_.x += width;
  pos_ += 3;
}

void MarkupText::Space() {
  static constexpr UIChar kSpace[] = L" ";
  const int width = painter_.Measure(kSpace, 1);
  // Drawn all the same: an underlined font underlines spaces too.
  if (OutputPass()) DrawChars(pt_.x, kSpace, 1, TextTop());
  pt_.x += width;
  ++pos_;
}

void MarkupText::TextRun() {
  const UIChar* run = text_ + pos_;
  const int startX = pt_.x;
  int chars = 0;
  int lastBreak = 0;
  int p = pos_;
  // A bracket here began no tag; in raw text the closing tag may come first.
  if (!inRaw_ && IsTagOpen(At(p))) {
    ++p;
    ++chars;
  }
  const int maxCharWidth = font_->metrics.maxCharWidth;
  while (At(p) != 0 && At(p) != L'\n') {
    if (inRaw_) {
      if (IsTagOpen(At(p)) && At(p + 1) == L'/' && At(p + 2) == L'r' && IsTagEnd(At(p + 3))) {
        inRaw_ = false;
        break;
      }
    } else if (IsTagOpen(At(p))) {
      break;
    }
    ++chars;
    int width = chars * maxCharWidth;
    if (pt_.x + width >= rect_.right) width = painter_.Measure(run, chars);
    if (pt_.x + width > rect_.right) {
      // Each line takes at least one character.
      if (pt_.x != rect_.left) --chars;
      if ((format_ & DT_WORDBREAK) && lastBreak > 0) chars = lastBreak;
      if ((format_ & DT_END_ELLIPSIS) && chars > 0) {
        chars -= chars > 1 ? 2 : 1;
        pt_.x = rect_.right;
      }
      lineEnd_ = true;
      break;
    }
    if (!IsAsciiLetter(At(p))) lastBreak = chars;
    ++p;
  }

  const int width = painter_.Measure(run, chars);
  if (OutputPass()) {
    int x = startX;
    if (!SingleLine() && (format_ & DT_CENTER))
      x += (WidthOf(rect_) - width) / 2;
    else if (!SingleLine() && (format_ & DT_RIGHT))
      x += WidthOf(rect_) - width;
    DrawChars(x, run, chars, TextTop());
    if (pt_.x >= rect_.right && (format_ & DT_END_ELLIPSIS)) {
      static constexpr UIChar kEllipsis[] = L"...";
      DrawChars(x + width, kEllipsis, 3, pt_.y);
    }
  }
  pt_.x += width;
  pos_ += chars;
}

void MarkupText::DrawChars(int x, const UIChar* chars, int count, int top) {
  const DWORD background = resources_.SelectedBkColor();
  painter_.Draw(dc_.Cairo(), x, top, chars, count, textColor_, opaque_ ? &background : nullptr);
}

}  // namespace

void CRenderer::DrawMarkupText(Canvas& dc, IRenderResources* resources, RECT& rect,
                               const UIChar* text, DWORD color, RECT* linkRects,
                               CUIString* linkTexts, int& linkCount, int fontId, UINT format) {
  if (resources == nullptr || text == nullptr || IsEmptyRect(rect)) return;
  const int capacity = (linkRects != nullptr && linkTexts != nullptr) ? linkCount : 0;
  linkCount =
      MarkupText(dc, *resources, rect, text, color, linkRects, linkTexts, capacity, fontId, format)
          .Run();
}

}  // namespace Nimbo
