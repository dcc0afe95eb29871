/*
 * Draws custom buttons, turns input into clicks and lines the buttons up in a toolbar. PaintTo
 * derives the look from the button's stored state and the shared ButtonTheme. Mouse events keep
 * FPressed and FOver, and a release while both hold goes to DoClick, as does the space bar. The
 * toolbar owns its buttons, which keep their starting size until UpdateButtons measures them, so
 * call it after adding buttons or changing captions. AlignControls then places them by adding up
 * widths.
 */
#include "widgets/buttons.h"

namespace palimpa {

TKwButton::TKwButton(const TPlatformServices& AServices) : FServices(AServices), FMeasure(AServices) {
  SetBounds({0, 0, 100, 25});
}

void TKwButton::HostChanged() {
  // Values set before there was a host live only in the fields and are handed over here;
  // afterwards the setters pass them on directly.
  if (!Host()) return;
  Host()->SetTabStop(FFocusable);
  Host()->SetHint(FHint);
  Host()->SetShowHint(FShowHint);
}

void TKwButton::SetChecked(bool AValue) {
  if (AValue == FChecked) return;
  FChecked = AValue;
  Invalidate();
}

void TKwButton::SetFocusable(bool AValue) {
  FFocusable = AValue;
  if (Host()) Host()->SetTabStop(AValue);
}

void TKwButton::SetCaption(const std::u16string& AValue) {
  if (AValue == FCaption) return;
  FCaption = AValue;
  Invalidate();
}

void TKwButton::SetFlat(bool AValue) {
  FFlat = AValue;
  Invalidate();
  // Turning flat off does not bring the focus back; set Focusable afterwards where it is needed.
  if (AValue) SetFocusable(false);
}

void TKwButton::SetShowCaption(bool AValue) {
  if (AValue == FShowCaption) return;
  FShowCaption = AValue;
  Invalidate();
}

void TKwButton::SetKind(TKwButtonKind AValue) {
  FKind = AValue;
  if (AValue == abuDropdown) Alignment = taLeftJustify;
}

void TKwButton::SetHint(const std::u16string& AHint) {
  FHint = AHint;
  if (Host()) Host()->SetHint(AHint);
}

void TKwButton::SetShowHint(bool AShow) {
  FShowHint = AShow;
  if (Host()) Host()->SetShowHint(AShow);
}

void TKwButton::SetEnabled(bool AValue) {
  TWinControl::SetEnabled(AValue);
  Invalidate();
}

// Built anew on each call, so a theme change counts at the next use. GetTextWidth and PaintTo
// share it, which keeps measured and drawn widths in step.
TFont TKwButton::ThemeFont() const {
  return TFont{ButtonTheme.FontName, ButtonTheme.FontSize, ButtonTheme.FontStyles,
               Enabled() ? ButtonTheme.ColorFont : ButtonTheme.ColorFontDisabled};
}

int TKwButton::GetTextWidth(const std::u16string& S) { return S.empty() ? 0 : FMeasure.Width(ThemeFont(), S); }

void TKwButton::Paint(TCanvas& ACanvas, const TRect& /*AClip*/) { PaintTo(ACanvas); }

void TKwButton::PaintTo(TCanvas& C) {
  const int W = ClientWidth(), H = ClientHeight();
  TRect R{0, 0, W, H};
  const TKwButtonTheme& T = ButtonTheme;
  const bool Down = ShownPressed();
  // A flat button shows no face of its own: the toolbar's shows through.
  if (FFlat) {
    TColor Behind = Container() ? ColorToRGB(Container()->Color) : ColorToRGB(clBtnFace);
    C.FillRect(R, Behind);
  }
  if (!FFlat || (FOver && FKind != abuSeparator)) {
    TColor Face = FOver ? T.ColorBgOver : T.ColorBgPassive;
    // The later line wins: disabled beats checked, which beats hover.
    if (FChecked) Face = T.ColorBgChecked;
    if (!Enabled()) Face = T.ColorBgDisabled;
    C.FillRect(R, Face);
    const TColor Border = FOver ? T.ColorBorderOver : Focused() ? T.ColorBorderFocused : T.ColorBorderPassive;
    const int Lines = Down ? T.PressedBorderWidth : FOver ? T.MouseoverBorderWidth : 1;
    // Each pass frames one pixel further in: with a width of 3, a pressed 100 x 25 button gets its
    // last frame at 96 x 21. A tiny button stops early, when no room is left.
    for (int i = 0; i < Lines && !R.IsEmpty(); ++i) {
      C.FrameRect(R, Border);
      R = R.Inflated(-1, -1);
    }
  }
  const int ShiftX = Down ? T.PressedCaptionShiftX : 0, ShiftY = Down ? T.PressedCaptionShiftY : 0;
  C.SetPen({T.ColorArrows, psSolid, 1, pmCopy});
  switch (FKind) {
    case abuNormal:
    case abuDropdown:
      if (FShowCaption && !FCaption.empty()) {
        C.SetFont(ThemeFont());
        C.SetBrush({T.ColorBgPassive, bsClear});
        const int TW = C.TextWidth(FCaption);
        int X;
        // A picture fixes the text start whatever the alignment: 16 pixels wide, it spans 3 to 19
        // and the text starts at 21. Without one, a 40-pixel text on a 100-pixel button starts at
        // 3, 57 or 30 for left, right or centre.
        if (Images && ImageIndex >= 0)
          X = Images->Width() + cButtonIndentOuter;
        else if (Alignment == taLeftJustify)
          X = cButtonIndentInner;
        else if (Alignment == taRightJustify)
          X = W - TW - cButtonIndentInner;
        else
          X = (W - TW) / 2;
        const int Y = (H - C.TextHeight(u"W")) / 2;
        C.TextOut(X + ShiftX, Y + ShiftY, FCaption);
      }
      if (FKind == abuDropdown) {
        // On a 100 x 25 button the corners are (89, 10), (95, 10) and (92, 13).
        const int X0 = W - cButtonArrowSize - cButtonIndentOuter, Y0 = H / 2 - 2;
        C.SetBrush({T.ColorArrows, bsSolid});
        const TPixelPoint Tri[3] = {{X0, Y0}, {X0 + cButtonArrowSize, Y0}, {X0 + cButtonArrowSize / 2, Y0 + 3}};
        C.Polygon(Tri);
      }
      break;
    case abuSeparator:
      C.Line(W / 2, 2, W / 2, H - 2);
      break;
    case abuCross: {
      const int X0 = (W - cButtonArrowSize) / 2 - 1, Y0 = (H - cButtonArrowSize) / 2 - 1;
      C.Line(X0, Y0, X0 + 7, Y0 + 7);
      C.Line(X0 + 6, Y0, X0 - 1, Y0 + 7);
      break;
    }
  }
  if (Images && ImageIndex >= 0 && ImageIndex < Images->Count())
    Images->Draw(C, cButtonIndentInner + ShiftX, (H - Images->Height()) / 2 + ShiftY, ImageIndex);
  else
    Picture.DrawCentred(C, {0, 0, W, H}, ShiftX, ShiftY);
}

void TKwButton::MouseDown(TMouseButton AButton, TShiftState AShift, int /*X*/, int /*Y*/) {
  // A button has no double clicks: a second press is a plain one.
  const TShiftState Held = AShift & ~(ssDouble | ssTriple | ssQuad);
  // The left button must be held alone: a modifier key or another mouse button makes the press not
  // count.
  if (AButton == mbLeft && Held == ssLeft) {
    FPressed = true;
    if (FFocusable && Host()) Host()->SetFocus();
  }
  Invalidate();
}

void TKwButton::MouseMove(TShiftState /*AShift*/, int X, int Y) {
  // Judged by the coordinates, so dragging off a pressed button drops its pressed look and
  // dragging back restores it.
  const bool Over = TRect{0, 0, ClientWidth(), ClientHeight()}.Contains(X, Y);
  if (Over == FOver) return;
  FOver = Over;
  Invalidate();
}

void TKwButton::MouseUp(TMouseButton /*AButton*/, TShiftState /*AShift*/, int /*X*/, int /*Y*/) {
  // Read before FPressed is cleared, or no release would ever click.
  const bool Click = ShownPressed();
  FPressed = false;
  Invalidate();
  if (Click) DoClick();
}

void TKwButton::MouseEnter() {
  FOver = true;
  Invalidate();
}

void TKwButton::MouseLeave() {
  FOver = false;
  Invalidate();
}

void TKwButton::UTF8KeyPress(std::string& AUtf8Char) {
  if (AUtf8Char == " ") DoClick();
}

void TKwButton::DoEnter() { Invalidate(); }
void TKwButton::DoExit() { Invalidate(); }

void TKwButton::DoClick() {
  // Toggled first, so OnClick sees the new Checked value.
  if (Checkable) SetChecked(!FChecked);
  Invalidate();
  if (OnClick) OnClick(this);
}

// --- Toolbar ---

TKwButtonsToolbar::TKwButtonsToolbar(const TPlatformServices& AServices) : TPanel(AServices) {
  BevelOuter = bvNone;
  BevelInner = bvNone;
}

TKwButtonsToolbar::~TKwButtonsToolbar() = default;

TKwButton* TKwButtonsToolbar::GetButton(int AIndex) const {
  return AIndex >= 0 && AIndex < ButtonCount() ? FButtons[size_t(AIndex)].get() : nullptr;
}

// The reference stays good while the row grows, because the vector holds pointers; it ends with
// DeleteButton or the toolbar.
TKwButton& TKwButtonsToolbar::Append() {
  FButtons.push_back(std::make_unique<TKwButton>(FServices));
  TKwButton& B = *FButtons.back();
  B.SetFlat(true);
  InsertControl(B, alNone);
  return B;
}

TKwButton& TKwButtonsToolbar::AddButton(int AImageIndex, TKwButtonNotifyEvent AOnClick, const std::u16string& ACaption,
                                        const std::u16string& AHint, const std::u16string& ADataString,
                                        bool AShowCaption) {
  TKwButton& B = Append();
  B.SetCaption(ACaption);
  B.SetHint(AHint);
  B.SetShowHint(true);
  B.DataString = ADataString;
  // Copied now, so set the toolbar's Images before adding buttons.
  B.Images = Images;
  B.ImageIndex = AImageIndex;
  B.SetShowCaption(AShowCaption);
  B.OnClick = std::move(AOnClick);
  return B;
}

TKwButton& TKwButtonsToolbar::AddDropdown(TPopupMenu* AMenu, TKwButtonNotifyEvent AOnClick,
                                          const std::u16string& ACaption, const std::u16string& AHint,
                                          const std::u16string& ADataString) {
  TKwButton& B = Append();
  B.SetCaption(ACaption);
  B.SetHint(AHint);
  B.SetShowHint(true);
  B.DataString = ADataString;
  B.SetKind(abuDropdown);
  B.PopupMenu = AMenu;
  if (AOnClick) {
    B.OnClick = std::move(AOnClick);
  } else {
    // Works from the sender at click time, so a PopupMenu assigned later is the one that opens, at
    // the button's bottom left corner.
    B.OnClick = [](TKwButton* S) {
      if (!S->PopupMenu || !S->Services().PopupMenu || !S->Host()) return;
      S->Services().PopupMenu(*S->PopupMenu, S->Host()->ClientToScreen({0, S->ClientHeight()}));
    };
  }
  return B;
}

TKwButton& TKwButtonsToolbar::AddSeparator() {
  TKwButton& B = Append();
  B.SetCaption(u"");
  B.SetKind(abuSeparator);
  B.SetEnabled(false);
  return B;
}

void TKwButtonsToolbar::DeleteButton(int AIndex) {
  TKwButton* B = GetButton(AIndex);
  if (!B) return;
  // Detached while it still exists: the erase below destroys the button, and B must not be used
  // after it.
  RemoveControl(*B);
  B->SetParentWindow(nullptr);
  FButtons.erase(FButtons.begin() + AIndex);
  AlignControls();
}

void TKwButtonsToolbar::UpdateButtons() {
  if (!Images || FButtons.empty()) return;
  const int H = Images->Height() + 2 * cButtonIndentInner;
  SetHeight(H);
  for (auto& P : FButtons) {
    TKwButton& B = *P;
    int W = 0;
    switch (B.Kind()) {
      case abuDropdown:
        // With a 40-pixel caption: 16 + 40 + 3 = 59.
        W = 2 * cButtonIndentOuter + cButtonArrowSize;
        if (!B.Caption().empty()) W += B.GetTextWidth(B.Caption()) + cButtonIndentInner;
        break;
      case abuSeparator:
        W = 2 * cButtonIndentOuter;
        break;
      default:
        // With a shown 40-pixel caption and a 16-pixel picture: 6 + 40 + 16 + 3 = 65.
        W = 2 * cButtonIndentInner;
        if (B.ShowCaption()) W += B.GetTextWidth(B.Caption());
        if (B.ImageIndex >= 0) W += Images->Width();
        if (B.ImageIndex >= 0 && !B.Caption().empty()) W += cButtonIndentInner;
        break;
    }
    B.SetBounds(RectOfSize(0, 0, W, H));
  }
  AlignControls();
  for (auto& P : FButtons) P->Invalidate();
}

void TKwButtonsToolbar::AlignControls() {
  // The row is laid out after the inherited pass, so its positions stand. Widths 65, 10 and 59
  // give left edges 0, 65 and 75.
  TPanel::AlignControls();
  int X = 0;
  for (auto& P : FButtons) {
    const TRect R = P->BoundsRect();
    P->SetBounds(RectOfSize(X, 0, R.Width(), R.Height()));
    X += R.Width();
  }
}

}  // namespace palimpa
