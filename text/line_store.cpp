// Line access, line-level changes, the trailing fake line and notifications
// of the text buffer.
#include "text/line_store.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "platform/base/memory_advice.h"
#include "text/line_splitter.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {
// ChangedLines grows to one more than this before it overflows.
constexpr size_t cMaxChangedLines = 200;
}  // namespace

// A fresh or cleared list holds one entry, so the first text gets index 1 and a line can store a
// returned 0 directly as "no hint". Equal texts are not merged: each successful call uses up a
// slot.
int32_t TKwHintList::Add(std::u16string text) {
  if (Count() >= cMaxEntries) return 0;
  Items_.push_back(std::move(text));
  return Count() - 1;
}

std::u16string TKwHintList::Get(int32_t index) const {
  return (index > 0 && index < Count()) ? Items_[index] : std::u16string();
}

// ClearUndo runs after the fake line goes in, because that insert takes the normal recording path
// and must not remain as a step to undo.
TKwStrings::TKwStrings() {
  AddFakeLineIfNeeded();
  ClearUndo(false);
}

TKwStrings::~TKwStrings() {
  // Owners may be half gone: no event reaches them any more.
  OnCaretsGet = nullptr;
  OnCaretsSet = nullptr;
  OnLoadProgress = nullptr;
  OnLineLengthChange = nullptr;
  OnLineChange = nullptr;
  ClearUndo(true);
  Clear();
}

// ---- Access ----

std::u16string TKwStrings::GetLine(int32_t index) const { return At(index).TextUtf16(); }

int32_t TKwStrings::GetLineLength(int32_t index) const { return At(index).Utf16Length(); }

std::u16string TKwStrings::GetLineHint(int32_t index) const { return Hints_.Get(At(index).HintIndex()); }

// A line outside the text counts as folded, so callers get true for it rather than an exception. A
// fold column of 0 means no fold; with a fold from 5, x = 4 is visible and x = 5 is folded.
bool TKwStrings::IsPosFolded(int32_t x, int32_t y, int view) const {
  if (!IsIndexValid(y)) return true;
  const TKwStringItem& item = Lines_[y];
  if (item.Hidden(view)) return true;
  int32_t from = item.FoldFrom(view);
  return from > 0 && x >= from;
}

std::u16string TKwStrings::GetTextString() const {
  // One pass: room for the bytes (never fewer units) is reserved, with huge
  // pages asked for before the first write, and the lines are converted
  // straight into it; only the pages the text needs are ever touched.
  size_t bytes = 0;
  for (const auto& item : Lines_) bytes += item.Text().size() + 1;
  std::u16string out;
  out.reserve(bytes);
  AdviseHugePages(out.data(), bytes * sizeof(char16_t));
  Utf16Filler fill(out);
  // Loaded lines that follow each other in an arena with one LF between
  // them are converted as one piece: an ASCII byte ends every sequence, so
  // that gives what converting them one by one and joining gives. Pieces
  // stay small enough to be still in cache when they are converted.
  constexpr size_t cMaxPiece = size_t{1} << 16;
  // Addresses are compared as integers because ordering pointers into different blocks has no
  // defined result. The end of the arena is returned as the limit up to which a piece may be read;
  // nullptr means the line keeps its bytes elsewhere.
  auto arenaEnd = [this](const char* p) -> const char* {
    const auto at = reinterpret_cast<uintptr_t>(p);
    for (const auto& arena : Arenas_) {
      const auto begin = reinterpret_cast<uintptr_t>(arena->data());
      if (at >= begin && at < begin + arena->size()) return arena->data() + arena->size();
    }
    return nullptr;
  };
  const size_t count = Lines_.size();
  for (size_t i = 0; i < count;) {
    const std::string_view first = Lines_[i].Text();
    const char* end = first.data() + first.size();
    if (const char* limit = first.empty() ? nullptr : arenaEnd(first.data())) {
      // The LF test lets the arena's own byte serve as the joining LF. A line followed by CR fails
      // it and is converted alone. The size is tested before a line is added, so a piece can
      // exceed cMaxPiece by the length of its last line.
      while (i + 1 < count && end < limit && *end == '\n' && static_cast<size_t>(end - first.data()) < cMaxPiece) {
        const std::string_view next = Lines_[i + 1].Text();
        if (next.data() != end + 1 || next.size() > static_cast<size_t>(limit - next.data())) break;
        end = next.data() + next.size();
        ++i;
      }
    }
    fill.Append(std::string_view(first.data(), static_cast<size_t>(end - first.data())));
    // After merging, i is the last line of the piece, so this adds the LF behind that line only.
    // Lines "ab" and "cd" with LF ends plus the fake line give "ab\ncd\n": the fake line adds
    // neither text nor LF.
    if (i + 1 < count || Lines_[i].LineEnd() != cEndNone) fill.Append(u'\n');
    ++i;
  }
  fill.Finish();
  return out;
}

// ---- Notifications and recording ----

void TKwStrings::Notify(int32_t lineIndex, TKwLineChangeKind kind) {
  // RecordDeletedLines and RecordInsertedItems do not come through here for several lines: they
  // call UpdateRange once and raise OnLineChange themselves. Keep the order of gaps before event
  // the same in all three.
  Gaps_.Update(lineIndex, kind);
  if (OnLineChange) OnLineChange(*this, lineIndex, kind);
}

void TKwStrings::LengthChange(int32_t lineIndex, int32_t delta) {
  if (OnLineLengthChange) OnLineLengthChange(*this, lineIndex, delta);
}

void TKwStrings::UpdateChangedLines(int32_t lineIndex, TKwEditAction action) {
  if (action == cEditActionInsert || action == cEditActionDelete || ChangedLines.size() > cMaxChangedLines) {
    ChangedLinesOverflow = true;
    return;
  }
  if (std::find(ChangedLines.begin(), ChangedLines.end(), lineIndex) == ChangedLines.end())
    ChangedLines.push_back(lineIndex);
}

// The flags and ChangeCount move even when nothing is recorded. With Undo_ locked and Redo_ open
// the record goes to Redo_; with both locked the result is nullptr and ChangedLines is left alone
// too.
TKwUndoList* TKwStrings::BeginRecord(TKwEditAction action, int32_t lineIndex, int32_t changes) {
  Modified = true;
  CaretsDirty = true;
  ChangeCount += changes;
  // Only a fresh edit, made while both lists are open, drops the redo steps. While either list is
  // locked they stay.
  if (!Undo_.Locked && !Redo_.Locked && Redo_.Count() > 0) {
    // Lines the redo list held may have been the last ones borrowing the
    // bytes of a big paste that was undone: those bytes go with them.
    bool heldLines = false;
    for (int32_t i = 0; i < Redo_.Count() && !heldLines && Arenas_.size() > 1; ++i)
      heldLines = !Redo_.GetItem(i)->Lines.empty();
    // heldLines has to be worked out before this, since Clear destroys the items it looks at.
    // Items made by RecordChange carry their own copy of the text and leave Lines empty, so they
    // do not call for a scan.
    Redo_.Clear();
    if (heldLines) ReleaseUnusedArenas();
  }
  TKwUndoList* target = !Undo_.Locked ? &Undo_ : (!Redo_.Locked ? &Redo_ : nullptr);
  if (target == nullptr) return nullptr;
  UpdateChangedLines(lineIndex, action);
  return target;
}

// While sharing is on, the first non-empty snapshot is handed to every later record. An empty
// caret list gives a null snapshot, which does not count as shared, so the next record asks
// OnCaretsGet again.
TKwCaretSnapshot TKwStrings::TakeCaretSnapshot() {
  if (ShareCarets_ && SharedCarets_) return SharedCarets_;
  TKwPointArray carets;
  if (OnCaretsGet) OnCaretsGet(carets);
  TKwCaretSnapshot snapshot;
  if (!carets.empty()) snapshot = std::make_shared<const TKwPointArray>(std::move(carets));
  if (ShareCarets_) SharedCarets_ = snapshot;
  return snapshot;
}

// The old text is copied because the caller overwrites or erases the line afterwards. The carets
// are asked for only when there is a list to record into.
void TKwStrings::RecordChange(TKwEditAction action, int32_t lineIndex, std::string_view oldText, TKwLineEnds oldEnd) {
  TKwUndoList* target = BeginRecord(action, lineIndex, 1);
  if (target == nullptr) return;
  target->Add(action, lineIndex, std::string(oldText), oldEnd, TakeCaretSnapshot());
}

// ---- Line changes ----

void TKwStrings::SetLine(int32_t index, std::u16string_view text) { SetLineText(index, Utf16ToUtf8(text)); }

// The copy is made before anything changes, so utf8 may be a view of a line in this same buffer.
void TKwStrings::SetLineUtf8(int32_t index, std::string_view utf8) { SetLineText(index, std::string(utf8)); }

// The old text is recorded and the events are raised before the line is touched, so handlers still
// read the old content. The new length therefore comes from utf8 and not from the line.
void TKwStrings::SetLineText(int32_t index, std::string utf8) {
  if (ReadOnly || !IsIndexValid(index)) return;
  TKwStringItem& item = Lines_[index];
  RecordChange(cEditActionChange, index, item.Text(), item.LineEnd());
  if (OnLineLengthChange) {
    int32_t oldLength = Lines_[index].Utf16Length();
    int32_t newLength = static_cast<int32_t>(Utf16LengthOfUtf8(utf8));
    // A change is told as the loss of the whole old length and the gain of the whole new one:
    // going from 5 to 8 units gives -5, then +8.
    LengthChange(index, -oldLength);
    LengthChange(index, newLength);
  }
  Notify(index, cLineChangeEdited);
  // Fetched again because a handler that makes Lines_ reallocate would leave the earlier reference
  // dangling.
  TKwStringItem& line = Lines_[index];
  // The fold columns of both views refer to the old text, so they are dropped with it.
  line.SetFoldFrom(0, 0);
  line.SetFoldFrom(1, 0);
  line.SetText(utf8);
  // A line that was added stays marked as added, however often it is edited later.
  if (line.State() != cEditStateAdded) line.SetState(cEditStateChanged);
}

// Records only the old line end and raises neither event, as the length in units and the line
// numbers stay the same. Setting the end a line already has is still recorded as a change.
void TKwStrings::SetLineEnd(int32_t index, TKwLineEnds lineEnd) {
  if (ReadOnly || !IsIndexValid(index)) return;
  RecordChange(cEditActionChangeEol, index, {}, Lines_[index].LineEnd());
  TKwStringItem& line = Lines_[index];
  line.SetLineEnd(lineEnd);
  if (line.State() != cEditStateAdded) line.SetState(cEditStateChanged);
}

void TKwStrings::SetAllLineEnds(TKwLineEnds lineEnd) {
  if (ReadOnly) return;
  DefaultLineEnd = lineEnd;
  for (int32_t i = 0; i < Count(); ++i) {
    TKwLineEnds old = Lines_[i].LineEnd();
    // Skipping cEndNone keeps the fake line fake and an unfinished last line unfinished. Skipping
    // equal ends avoids undo items that change nothing.
    if (old != cEndNone && old != lineEnd) SetLineEnd(i, lineEnd);
  }
}

// ReadOnly must be false here: DeleteLine would then remove nothing and the loop would not end.
// The fake line that DeleteLine asks for comes back through this guard and is refused while a line
// is left, so the count still falls to 1.
bool TKwStrings::OneLineGuard() {
  if (!OneLine || Count() == 0) return true;
  while (Count() > 1) DeleteLine(Count() - 1, true);
  return false;
}

void TKwStrings::InsertItemRaw(int32_t index, TKwStringItem item) {
  // The guard stands last because it can delete lines: a read-only buffer or a bad index has to be
  // turned away before that happens.
  if (ReadOnly || index < 0 || index > Count() || !OneLineGuard()) return;
  // The line exists before anyone hears of it.
  const int32_t length = OnLineLengthChange ? item.Utf16Length() : 0;
  Lines_.insert(Lines_.begin() + index, std::move(item));
  RecordInsertedLine(index, length);
}

void TKwStrings::RecordInsertedLine(int32_t index, int32_t length) {
  // An insert is recorded without text, since undoing it needs only the place of the line.
  RecordChange(cEditActionInsert, index, {}, cEndNone);
  LengthChange(index, length);
  Notify(index, cLineChangeAdded);
}

void TKwStrings::AddLineRaw(std::u16string_view text, TKwLineEnds lineEnd) {
  InsertItemRaw(Count(), TKwStringItem::FromUtf16(text, lineEnd));
}

void TKwStrings::InsertLineRaw(int32_t index, std::u16string_view text, TKwLineEnds lineEnd) {
  InsertItemRaw(index, TKwStringItem::FromUtf16(text, lineEnd));
}

void TKwStrings::AddLineWithEnd(std::u16string_view text, TKwLineEnds lineEnd) {
  if (ReadOnly) return;
  // A one-line buffer with a line refuses the add: its line keeps its end.
  if (OneLine && Count() > 0) {
    OneLineGuard();
    return;
  }
  // The new line goes in front of the fake line, which stays last. Adding "b" with cEndNone to a
  // buffer of just the fake line gives "b" with DefaultLineEnd, then the fake line.
  if (IsLastLineFake()) {
    InsertLineRaw(Count() - 1, text, lineEnd == cEndNone ? DefaultLineEnd : lineEnd);
    return;
  }
  // A line in the middle of the text always has a line end.
  if (Count() > 0 && Lines_.back().LineEnd() == cEndNone) SetLineEnd(Count() - 1, DefaultLineEnd);
  AddLineRaw(text, lineEnd);
  // With no fake line to insert before, one has to be appended when the new last line has an end.
  if (lineEnd != cEndNone) AddLineRaw(u"", cEndNone);
}

void TKwStrings::InsertLineWithEnd(int32_t index, std::u16string_view text, TKwLineEnds lineEnd) {
  if (ReadOnly) return;
  if (IsIndexValid(index)) {
    // Inserted before an existing line, so it needs a line end.
    InsertLineRaw(index, text, lineEnd == cEndNone ? DefaultLineEnd : lineEnd);
  } else if (index == Count()) {
    // Appending can still land before the end: when the last line is fake, the text takes index
    // Count() - 1 and the fake line moves down.
    AddLineWithEnd(text, lineEnd);
  } else {
    throw std::runtime_error("Incorrect Insert index: " + std::to_string(index));
  }
}

// The line is recorded before it is erased, because recording reads its text and length. An
// invalid index deletes nothing, yet the fake line is still added if asked for. Pass false when
// removing the fake line itself, or it could come straight back.
void TKwStrings::DeleteLine(int32_t index, bool forceFakeLine) {
  if (ReadOnly) return;
  if (IsIndexValid(index)) {
    RecordDeletedLines(index, 1);
    Lines_.erase(Lines_.begin() + index);
  }
  if (forceFakeLine) AddFakeLineIfNeeded();
}

void TKwStrings::DeleteLines(int32_t index, int32_t count, bool forceFakeLine) {
  if (ReadOnly) return;
  if (IsIndexValid(index) && count > 0) {
    // Clamped by subtraction, so that a huge count cannot overflow index + count. With 10 lines,
    // index 8 and count 5, two lines go.
    count = std::min(count, Count() - index);
    RecordDeletedLines(index, count);
    Lines_.erase(Lines_.begin() + index, Lines_.begin() + index + count);
  }
  if (forceFakeLine) AddFakeLineIfNeeded();
}

void TKwStrings::RecordDeletedLines(int32_t index, int32_t count) {
  if (count == 1) {
    const TKwStringItem& item = Lines_[index];
    RecordChange(cEditActionDelete, index, item.Text(), item.LineEnd());
    if (OnLineLengthChange) LengthChange(index, -Lines_[index].Utf16Length());
    Notify(index, cLineChangeDeleted);
    return;
  }
  // The lines are still in Lines_ at this point, so if BeginRecord releases unused arenas, the
  // bytes these lines borrow are found in use and kept.
  TKwUndoList* target = BeginRecord(cEditActionDelete, index, count);
  TKwCaretSnapshot carets = target ? TakeCaretSnapshot() : nullptr;
  // Heard as count single deletes from the last line up.
  Gaps_.UpdateRange(index, count, cLineChangeDeleted);
  if (OnLineLengthChange || OnLineChange) {
    for (int32_t k = index + count - 1; k >= index; --k) {
      if (OnLineLengthChange) LengthChange(k, -Lines_[k].Utf16Length());
      if (OnLineChange) OnLineChange(*this, k, cLineChangeDeleted);
    }
  }
  // The records are moved out only after the events, which read their lengths. Without a target
  // they stay where they are and go with the caller's erase.
  if (target) {
    TKwUndoItem item(cEditActionDelete, index, {}, cEndNone, false, false, std::move(carets));
    item.LineCount = count;
    auto first = Lines_.begin() + index;
    item.Lines.assign(std::make_move_iterator(first), std::make_move_iterator(first + count));
    target->AddItem(std::move(item));
  }
}

// Neither ReadOnly nor OneLine is tested here; that is up to the caller. One insert shifts the
// lines below once instead of n times.
void TKwStrings::InsertItems(int32_t index, std::vector<TKwStringItem> items) {
  const int32_t n = static_cast<int32_t>(items.size());
  if (n == 0 || index < 0 || index > Count()) return;
  Lines_.insert(Lines_.begin() + index, std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  RecordInsertedItems(index, n);
}

// One line is recorded just as a single insert would be. Several share one undo item holding only
// their number, while ChangeCount still grows by n.
void TKwStrings::RecordInsertedItems(int32_t index, int32_t n) {
  if (n == 1) {
    RecordChange(cEditActionInsert, index, {}, cEndNone);
  } else if (TKwUndoList* target = BeginRecord(cEditActionInsert, index, n)) {
    TKwUndoItem item(cEditActionInsert, index, {}, cEndNone, false, false, TakeCaretSnapshot());
    item.LineCount = n;
    target->AddItem(std::move(item));
  }
  Gaps_.UpdateRange(index, n, cLineChangeAdded);
  if (OnLineLengthChange || OnLineChange) {
    // All n lines are already in place, so a handler called for line i can also see the ones after
    // it.
    for (int32_t i = index; i < index + n; ++i) {
      if (OnLineLengthChange) LengthChange(i, Lines_[i].Utf16Length());
      if (OnLineChange) OnLineChange(*this, i, cLineChangeAdded);
    }
  }
}

void TKwStrings::InsertLinesFrom(int32_t index, const TKwStrings& source, bool withFinalEol) {
  if (ReadOnly || index < 0 || index > Count()) return;
  // For source lines a, b, c without a final line end, n is 2: a and b become lines of their own
  // and c is joined in front of line index + 2. A one-line source gives n = 0 and only the join
  // happens.
  const int32_t n = source.Count() - (withFinalEol ? 0 : 1);
  if (n < 0) return;
  std::vector<TKwStringItem> items;
  items.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) items.emplace_back(source.GetLineUtf8(i), DefaultLineEnd);
  InsertItems(index, std::move(items));
  if (!withFinalEol) JoinInFront(index + n, source.GetLineUtf8(source.Count() - 1));
}

void TKwStrings::InsertLinesFrom(int32_t index, TKwStrings&& source, bool withFinalEol) {
  // Many small arenas would cost more than copying their lines.
  if (source.BorrowedBytes() < cAdoptArenaMinBytes) {
    InsertLinesFrom(index, static_cast<const TKwStrings&>(source), withFinalEol);
    return;
  }
  if (ReadOnly || index < 0 || index > Count()) return;
  const int32_t n = source.Count() - (withFinalEol ? 0 : 1);
  if (n < 0) return;
  // The ends are set on the source's records directly, not through its own SetLineEnd, so the
  // source records no undo items for them.
  for (int32_t i = 0; i < n; ++i) source.Lines_[static_cast<size_t>(i)].SetLineEnd(DefaultLineEnd);
  // The records move straight across; their bytes stay where they are, in
  // the arenas that come along.
  auto first = std::make_move_iterator(source.Lines_.begin());
  Lines_.insert(Lines_.begin() + index, first, first + n);
  // Only the owning pointers move. The strings keep their addresses, so the borrowing lines need
  // no adjustment.
  std::move(source.Arenas_.begin(), source.Arenas_.end(), std::back_inserter(Arenas_));
  source.Arenas_.clear();
  RecordInsertedItems(index, n);
  if (!withFinalEol) JoinInFront(index + n, source.GetLineUtf8(source.Count() - 1));
}

// target equals Count() when the block was put at the very end; there is then no line to join, and
// the text becomes a new one.
void TKwStrings::JoinInFront(int32_t target, std::string_view utf8) {
  if (IsIndexValid(target)) {
    // Joined as UTF-16 so that halves of a pair split apart meet again.
    SetLine(target, Utf8ToUtf16(utf8) + GetLine(target));
  } else {
    AddLine(Utf8ToUtf16(utf8));
  }
}

// Handlers are called while the lines are still there. Afterwards Count() is 0, and the caller has
// to add the fake line once its own filling is done.
void TKwStrings::Clear() {
  Undo_.Clear();
  Redo_.Clear();
  LengthChange(-1, 0);
  Notify(-1, cLineChangeAllCleared);
  while (!Lines_.empty()) Lines_.pop_back();
  Lines_.shrink_to_fit();
  // The arenas go after the lines and both undo lists, which may borrow their bytes. The hints go
  // as well, since no line is left to refer to them.
  Arenas_.clear();
  Hints_.Clear();
}

size_t TKwStrings::BorrowedBytes() const {
  size_t bytes = 0;
  for (const auto& arena : Arenas_) bytes += arena->size();
  return bytes;
}

void TKwStrings::ReleaseUnusedArenas() {
  // Each arena's first byte (as a number, to compare across blocks), sorted,
  // with its index.
  auto address = [](const char* APtr) { return reinterpret_cast<uintptr_t>(APtr); };
  std::vector<std::pair<uintptr_t, size_t>> starts;
  for (size_t i = 0; i < Arenas_.size(); ++i) starts.emplace_back(address(Arenas_[i]->data()), i);
  std::sort(starts.begin(), starts.end());
  std::vector<char> used(Arenas_.size(), 0);
  // Lines that own their text are passed in too. They may find an arena that starts below them,
  // but the range test then rules it out.
  auto mark = [&](const TKwStringItem& AItem) {
    const uintptr_t p = address(AItem.Text().data());
    // With SIZE_MAX as second part the search gives the first arena starting above p, so the one
    // before it is the last that starts at or below p. For starts 1000 and 5000, p = 5200 leads to
    // 5000 and p = 900 to none.
    auto it = std::upper_bound(starts.begin(), starts.end(), std::make_pair(p, SIZE_MAX));
    if (p == 0 || it == starts.begin()) return;
    --it;
    // The end counts as inside, because an empty line can point just past the last byte of its
    // arena.
    if (p <= it->first + Arenas_[it->second]->size()) used[it->second] = 1;
  };
  for (const TKwStringItem& item : Lines_) mark(item);
  for (const TKwUndoList* list : {&Undo_, &Redo_})
    for (int32_t i = 0; i < list->Count(); ++i)
      for (const TKwStringItem& item : list->GetItem(i)->Lines) mark(item);
  size_t k = 0;
  // Packs the arenas in use to the front, keeping their order; resize then frees the rest. Until
  // the first gap k equals i, and the self-move leaves the pointer as it is.
  for (size_t i = 0; i < Arenas_.size(); ++i)
    if (used[i]) Arenas_[k++] = std::move(Arenas_[i]);
  Arenas_.resize(k);
}

// ---- Marks ----

void TKwStrings::SetLineBookmark(int32_t index, uint8_t kind) {
  if (!IsIndexValid(index)) return;
  Lines_[index].SetBookmark(kind);
  // The hint goes with the bookmark, but only the index on the line is reset; the text keeps its
  // slot in Hints_.
  if (kind == 0) Lines_[index].SetHintIndex(0);
}

void TKwStrings::SetLineHint(int32_t index, std::u16string_view text) {
  if (!IsIndexValid(index)) return;
  // Each call stores a new entry, even when the line had a hint before. When the list is full, Add
  // gives 0 and the line ends up with no hint.
  int32_t hint = text.empty() ? 0 : Hints_.Add(std::u16string(text));
  Lines_[index].SetHintIndex(static_cast<uint8_t>(hint));
}

void TKwStrings::SetLineSeparator(int32_t index, uint8_t value) {
  if (IsIndexValid(index)) Lines_[index].SetSeparator(value);
}

void TKwStrings::ClearSeparators() {
  for (auto& item : Lines_) item.SetSeparator(0);
}

void TKwStrings::SetLineHidden(int32_t index, int view, bool flag) {
  if (IsIndexValid(index)) Lines_[index].SetHidden(view, flag);
}

void TKwStrings::SetLineFoldFrom(int32_t index, int view, int32_t column) {
  if (IsIndexValid(index)) Lines_[index].SetFoldFrom(view, std::max(column, 0));
}

void TKwStrings::SetLineState(int32_t index, TKwLineEditState state) {
  if (IsIndexValid(index)) Lines_[index].SetState(state);
}

// List and lines are reset together: an index left on a line would later show whatever text was
// added in that slot.
void TKwStrings::ClearHints() {
  Hints_.Clear();
  for (auto& item : Lines_) item.SetHintIndex(0);
}

// After a save, changed and added lines become saved while untouched ones stay at cEditStateNone.
// With saved false every line goes back to cEditStateNone.
void TKwStrings::SetAllLineStates(bool saved) {
  for (auto& item : Lines_) {
    if (!saved)
      item.SetState(cEditStateNone);
    else if (item.State() != cEditStateNone)
      item.SetState(cEditStateSaved);
  }
}

bool TKwStrings::TrimLines(int mode) {
  if (ReadOnly) return false;  // SetLine would change nothing
  bool changed = false;
  for (int32_t i = 0; i < Count(); ++i) {
    std::u16string s = GetLine(i);
    size_t from = 0, to = s.size();
    if (mode == 0 || mode == 2)
      while (from < to && s[from] <= 32) ++from;
    if (mode == 1 || mode == 2)
      while (to > from && s[to - 1] <= 32) --to;
    // Only lines that really shrink are set, each with its own undo item and events. "  ab " in
    // mode 2 gives from 2 and to 4; a line of blanks ends with from equal to to and becomes empty.
    if (from != 0 || to != s.size()) {
      SetLine(i, std::u16string_view(s).substr(from, to - from));
      changed = true;
    }
  }
  return changed;
}

// Returns true only when it gave the last line an end. It adds no fake line, so the text then ends
// without one until AddFakeLineIfNeeded runs.
bool TKwStrings::EnsureLastLineEnd() {
  if (ReadOnly || IsLastLineFake() || Count() == 0 || Lines_.back().LineEnd() != cEndNone) return false;
  SetLineEnd(Count() - 1, DefaultLineEnd);
  return true;
}

// ---- Trailing line ----

bool TKwStrings::IsLastLineFake() const {
  return !Lines_.empty() && Lines_.back().Text().empty() && Lines_.back().LineEnd() == cEndNone;
}

bool TKwStrings::IsLastFakeLineUnneeded() const {
  // A fake line is needed only behind a line with an end. After "a" with cEndNone it is surplus,
  // while the sole line of a buffer is kept.
  return Count() > 1 && IsLastLineFake() && Lines_[Count() - 2].LineEnd() == cEndNone;
}

void TKwStrings::RemoveUnneededFakeLines() {
  if (ReadOnly) return;  // the deletes would be ignored
  while (IsLastFakeLineUnneeded()) DeleteLine(Count() - 1, false);
}

// Passes false so that the line does not come straight back. If it was the only line, the buffer
// is left with none.
void TKwStrings::DeleteFakeLine() {
  if (IsLastLineFake()) DeleteLine(Count() - 1, false);
}

void TKwStrings::DeleteFakeLineAndLastEnd() {
  DeleteFakeLine();
  if (Count() > 0 && Lines_.back().LineEnd() != cEndNone) SetLineEnd(Count() - 1, cEndNone);
}

bool TKwStrings::NeedsFakeLine() const {
  return Count() == 0 || (!IsLastLineFake() && Lines_.back().LineEnd() != cEndNone);
}

void TKwStrings::AddFakeLineIfNeeded() {
  if (NeedsFakeLine()) AddLineRaw(u"", cEndNone);
}

// ---- State ----

void TKwStrings::SetModified(bool value) {
  // ChangeCount only goes up here: clearing the flag does not touch it. Instead it puts a mark in
  // the undo list to record where the text was unmodified.
  Modified = value;
  if (value)
    ++ChangeCount;
  else
    Undo_.AddUnmodifiedMark();
}

void TKwStrings::RememberCarets() {
  if (!OnCaretsGet) return;
  TKwPointArray carets;
  OnCaretsGet(carets);
  // An empty answer does not wipe the carets remembered earlier.
  if (!carets.empty()) LastEditCarets = std::move(carets);
}

void TKwStrings::RestoreCarets() {
  if (!LastEditCarets.empty() && OnCaretsSet) OnCaretsSet(LastEditCarets);
}

// ---- Bulk loading ----

void TKwStrings::ReserveLines(size_t count) { Lines_.reserve(Lines_.size() + count); }

const char* TKwStrings::AdoptArena(std::string&& utf8) {
  // The string is moved into its own heap object before its address is taken. A short string keeps
  // its bytes inside the object, so an address from before the move would be wrong; growth of
  // Arenas_ moves only the pointers.
  Arenas_.push_back(std::make_unique<std::string>(std::move(utf8)));
  return Arenas_.back()->data();
}

void TKwStrings::AppendLoadedLine(const char* data, uint32_t size, TKwLineEnds lineEnd) {
  Lines_.push_back(TKwStringItem::Borrowed(data, size, lineEnd));
}

int32_t TKwStrings::AppendLinesFromUtf8(std::string&& utf8, const std::function<void(size_t, size_t)>& progress) {
  // Read before AdoptArena moves the text away.
  const size_t size = utf8.size();
  if (size == 0) return 0;
  // Progress about every percent, so that callers can raise events in
  // steps of a few percent; not more often than every 4 KB.
  const size_t progressStep = std::max<size_t>(size / 100, 4096);
  const char* base = AdoptArena(std::move(utf8));
  const std::string_view text(base, size);
  // Every line but the last ends in CR or LF: this bounds the count, so that
  // the records are allocated once.
  ReserveLines(CountLineBreakBytes(text) + 1);
  int32_t added = 0;
  size_t nextReport = progressStep;
  SplitUtf8Lines(text, [&](size_t start, size_t length, TKwLineEnds lineEnd) {
    // The record keeps the length in 32 bits, so a longer line must stop here rather than be cut
    // by the cast below.
    if (length > UINT32_MAX) throw std::length_error("line too long");
    AppendLoadedLine(base + start, static_cast<uint32_t>(length), lineEnd);
    ++added;
    // Counts the line end as done: start 10, length 5 and CR LF give 17.
    const size_t pos = start + length + (lineEnd == cEndWin ? 2 : lineEnd == cEndNone ? 0 : 1);
    if (progress && pos >= nextReport) {
      progress(pos, size);
      // Counted from the current position, so one very long line brings one report and not a
      // burst. A text of 1,000,000 bytes has a step of 10,000, one of 200,000 has 4096. No closing
      // call is made, so a short text may report nothing.
      nextReport = pos + progressStep;
    }
  });
  return added;
}

void TKwStrings::SetLinesFromUtf16(std::u16string_view text) { SetLinesFromUtf8(Utf16ToUtf8(text)); }

// The lists stay locked until the fake line is in, so neither the text nor that line can be
// undone. Modified is not reset here, unlike in FinishLoading.
void TKwStrings::SetLinesFromUtf8(std::string&& utf8) {
  ClearUndo(true);
  Clear();
  AppendLinesFromUtf8(std::move(utf8));
  AddFakeLineIfNeeded();
  ClearUndo(false);
}

void TKwStrings::StartLoading() {
  ClearUndo(true);
  Clear();
}

// source must be another buffer, because StartLoading empties this one first. Afterwards source
// has no lines at all, not even a fake one.
void TKwStrings::AdoptLoadedText(TKwStrings& source) {
  StartLoading();
  Lines_ = std::move(source.Lines_);
  source.Lines_.clear();
  std::move(source.Arenas_.begin(), source.Arenas_.end(), std::back_inserter(Arenas_));
  source.Arenas_.clear();
  Encoding = source.Encoding;
  BomForUtf8 = source.BomForUtf8;
  BomForUtf16 = source.BomForUtf16;
  DefaultLineEnd = source.DefaultLineEnd;
  // The source finished its load: its lines have their fake line and states.
  AddFakeLineIfNeeded();
  ClearUndo(false);
  SetModified(false);
  LoadPercent = 0;
}

void TKwStrings::FinishLoading() {
  // Runs before the fake line is added: an empty load then keeps the current DefaultLineEnd, where
  // the fake line would have turned it into cEndWin.
  if (Count() > 0) DefaultLineEnd = Lines_[0].LineEnd() == cEndNone ? cEndWin : Lines_[0].LineEnd();
  AddFakeLineIfNeeded();
  // Loaded lines start out as added, so they are reset to untouched, the fake line included.
  SetAllLineStates(false);
  ClearUndo(false);
  // Comes after the fake line, whose insert sets Modified, and after ClearUndo, so that the
  // unmodified mark goes into the cleared list.
  SetModified(false);
  LoadPercent = 0;
}

}  // namespace palimpa
