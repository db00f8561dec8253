// CRollTextUI: a label whose text rolls through its rectangle, one pixel per step of
// the step timer (id 20): in from the right and out at the left by default, or in any
// other direction. "textrollend" follows each pass (wParam: passes so far); the rolling
// goes on until EndRoll, or until the end timer (id 21) when BeginRoll was given a time
// limit. "autoroll" starts it when the control is attached, "rolldirection" (left,
// right, up, down) picks the direction.
#pragma once

#include "ui/controls/label.h"

namespace Nimbo {

class CRollTextUI : public CLabelUI {
 public:
  static constexpr UINT kStepTimerId = 20;
  static constexpr UINT kEndTimerId = 21;
  static constexpr UINT kDefaultStepElapse = 30;

  enum class Direction { Left, Right, Up, Down };

  CRollTextUI();

  // ---- CControlUI -----------------------------------------------------------------------

  const UIChar* ClassName() const override;
  void* QueryInterfaceByName(const UIChar* name) override;
  // Starts rolling with "autoroll".
  void InitSelf() override;
  void HandleEvent(UIEvent& event) override;
  // "autoroll", "rolldirection"; others as CLabelUI.
  void SetAttribute(const UIChar* name, const UIChar* value) override;
  // A new text starts the pass over.
  void SetText(const UIChar* text) override;
  void PaintTextLayer(Canvas& dc) override;

  // ---- Rolling --------------------------------------------------------------------------

  // Starts (or restarts) rolling: a step every `stepElapse` ms; with `timeLimit` (ms)
  // the end timer stops it then. False without a manager.
  bool BeginRoll(Direction direction, UINT stepElapse = kDefaultStepElapse, UINT timeLimit = 0);
  void EndRoll();
  bool IsRolling() const { return rolling_; }
  Direction GetDirection() const { return direction_; }
  // Pixels the text has moved in this pass.
  int RollOffset() const { return offset_; }
  // Pixels of a whole pass: the text enters, crosses and leaves the text rectangle.
  int PassLength() const;
  int FinishedPasses() const { return passes_; }

 private:
  void Step();
  // The rectangle the text rolls through: pos less the text padding.
  CUIRect RollRect() const;
  // The text's extent: one line when rolling sideways, wrapped to the width otherwise.
  CUISize TextExtent() const;
  bool IsVertical() const { return direction_ == Direction::Up || direction_ == Direction::Down; }

  Direction direction_ = Direction::Left;
  bool autoRoll_ = false;
  bool rolling_ = false;
  int offset_ = 0;
  int passes_ = 0;
};

}  // namespace Nimbo
